// Word-level difference of two descriptions (HTML or plain text) as rich text: words only in the
// agent's text are inserted (bold 12-pixel monospace on a 15 % tint, green when the conflict is
// ticked, red when not), words only in the class's text are deleted (grey, struck through).
// Texts too long to be compared word by word (the comparison's table grows with the product of
// their lengths, and an agent on the network may send any text) are shown one after the other
// instead: the class's as deleted, the agent's as inserted, each cut after its first five
// hundred characters.
.pragma library

// The largest comparison table, in cells (about 500 words against 500), and the longest texts
// compared (a single word may be long).
var MAX_TABLE_CELLS = 250000
var MAX_COMPARED_CHARACTERS = 20000
// What is shown of each text that is not compared.
var MAX_SHOWN_CHARACTERS = 500
// The most of a text that is read at all (its markup included): a longer one is not compared, and
// only its beginning is read for what is shown of it.
var MAX_READ_CHARACTERS = 10 * MAX_COMPARED_CHARACTERS

// The text without its markup: the head and style elements with what they hold, and every tag,
// each left as a blank. Read once from start to end, each closing mark looked for once at most (a
// regular expression would read the rest of the text again from every "<" that no ">" follows).
function withoutTags(text) {
    var lower = text.toLowerCase()
    var found = {}
    // The first occurrence of mark from position on, -1 when none is left.
    function next(mark, position) {
        var known = found[mark]
        if (known === undefined || (known >= 0 && known < position))
            found[mark] = known = lower.indexOf(mark, position)
        return known
    }
    var parts = []
    var position = 0
    while (position < text.length) {
        var open = next("<", position)
        if (open < 0)
            break
        var end = -1
        if (lower.startsWith("<head", open)) {
            end = next("</head>", open)
            if (end >= 0) end += 7
        } else if (lower.startsWith("<style", open)) {
            end = next("</style>", open)
            if (end >= 0) end += 8
        }
        if (end < 0) {
            end = next(">", open)
            if (end < 0)
                break
            end += 1
        }
        parts.push(text.substring(position, open), " ")
        position = end
    }
    parts.push(text.substring(position))
    return parts.join("")
}

function plainText(html) {
    var text = withoutTags(String(html || "").substring(0, MAX_READ_CHARACTERS))
    text = text.replace(/&lt;/g, "<").replace(/&gt;/g, ">").replace(/&quot;/g, "\"").replace(/&#39;/g, "'")
    text = text.replace(/&nbsp;/g, " ").replace(/&amp;/g, "&")
    return text
}

function wordsOfPlain(trimmed) {
    return trimmed.length === 0 ? [] : trimmed.split(/\s+/)
}

function escaped(word) {
    return word.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
}

// The longest common subsequence of the two word lists, walked from the start.
function diffWords(before, after) {
    var n = before.length, m = after.length
    var table = []
    for (var i = 0; i <= n; ++i) {
        table.push(new Array(m + 1).fill(0))
    }
    for (i = n - 1; i >= 0; --i) {
        for (var j = m - 1; j >= 0; --j) {
            table[i][j] = before[i] === after[j] ? table[i + 1][j + 1] + 1 : Math.max(table[i + 1][j], table[i][j + 1])
        }
    }
    var parts = []
    i = 0; j = 0
    while (i < n && j < m) {
        if (before[i] === after[j]) { parts.push({ kind: 0, word: before[i] }); ++i; ++j }
        else if (table[i + 1][j] >= table[i][j + 1]) { parts.push({ kind: -1, word: before[i] }); ++i }
        else { parts.push({ kind: 1, word: after[j] }); ++j }
    }
    for (; i < n; ++i) parts.push({ kind: -1, word: before[i] })
    for (; j < m; ++j) parts.push({ kind: 1, word: after[j] })
    return parts
}

function deleted(text) {
    return "<span style=\"color:#9f9f9f;text-decoration:line-through\">" + text + "</span>"
}

function inserted(text, ticked) {
    var colour = ticked ? "#24AC04" : "#FF0000"
    var tint = ticked ? "rgba(36,172,4,0.15)" : "rgba(255,0,0,0.15)"
    return "<span style=\"font-family:monospace;font-size:12px;font-weight:bold;color:" + colour
           + ";background-color:" + tint + "\">" + text + "</span>"
}

// The words of a text that is not compared, escaped, cut after MAX_SHOWN_CHARACTERS.
function shown(list) {
    var text = ""
    for (var i = 0; i < list.length && text.length < MAX_SHOWN_CHARACTERS; ++i)
        text += (i > 0 ? " " : "") + list[i]
    if (text.length <= MAX_SHOWN_CHARACTERS && i === list.length)
        return escaped(text)
    return escaped(text.substring(0, MAX_SHOWN_CHARACTERS)) + " \u2026"
}

function diff(classText, agentText, ticked) {
    var beforeText = plainText(classText).trim()
    var afterText = plainText(agentText).trim()
    var before = wordsOfPlain(beforeText)
    var after = wordsOfPlain(afterText)
    if (String(classText || "").length > MAX_READ_CHARACTERS || String(agentText || "").length > MAX_READ_CHARACTERS
            || beforeText.length + afterText.length > MAX_COMPARED_CHARACTERS
            || (before.length + 1) * (after.length + 1) > MAX_TABLE_CELLS)
        return "<i>" + qsTr("Too long to be compared word by word: the class's text, then the agent's.") + "</i><br>"
               + deleted(shown(before)) + "<br>" + inserted(shown(after), ticked)
    var parts = diffWords(before, after)
    var out = []
    for (var k = 0; k < parts.length; ++k) {
        var word = escaped(parts[k].word)
        if (parts[k].kind === 0)
            out.push(word)
        else if (parts[k].kind < 0)
            out.push(deleted(word))
        else
            out.push(inserted(word, ticked))
    }
    return out.join(" ")
}
