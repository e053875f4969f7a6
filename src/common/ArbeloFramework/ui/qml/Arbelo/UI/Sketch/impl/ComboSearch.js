.pragma library

// The searchable tool-text choosers' typing: `proxy` is searched with what the user typed into
// `combo`'s field and the list opens. The box completes a typed beginning inline, the completed end
// selected: the search is the typed part only. Filtering resets the box's edit text, so the text,
// the cursor and the completion are put back.
function searchTyped(combo, proxy) {
    const field = combo.textfield;
    const text = field.text;
    const cursor = field.cursorPosition;
    const completed = field.selectionEnd === text.length && field.selectionStart < field.selectionEnd
            && cursor === field.selectionStart;
    const typed = completed ? text.substring(0, field.selectionStart) : text;
    proxy.searchPattern = typed;
    if (combo.count > 0 && !combo.popup.visible)
        combo.popup.open();
    // (the box may complete it again, selecting the completed end; the field goes on showing the box's
    // edit text)
    if (field.text !== text) {
        field.text = text;
        field.text = Qt.binding(() => combo.editable ? combo.editText : combo.displayText);
    }
    if (field.text !== text)
        return;
    if (completed)
        field.select(text.length, typed.length);
    else
        field.cursorPosition = cursor;
}
