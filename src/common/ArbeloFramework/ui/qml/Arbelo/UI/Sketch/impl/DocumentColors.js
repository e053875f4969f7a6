.pragma library

// The document's instance colours (SystemDocumentColor values) as the pickers draw them.
const colors = {
    "-1": "transparent",
    "0": "#787d86",
    "1": "#e6be3c",
    "2": "#3cbed2",
    "3": "#f08232",
    "4": "#e65aa0",
    "5": "#5abe6e",
    "6": "#4682e6",
    "7": "#dc4646",
    "8": "#373940"
};

function colorOf(value) {
    const color = colors[String(value)];
    return color === undefined ? colors["0"] : color;
}

// GREY to RED, the default palette of new classes and instances.
const defaultPalette = [0, 1, 2, 3, 4, 5, 6, 7];
// Every colour a document may use, in the pickers' order.
const allColors = [0, 8, 1, 2, 3, 4, 5, 6, 7];
