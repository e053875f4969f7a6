// Word-level difference of two descriptions (HTML or plain text) as rich text: words only in the
// agent's text are inserted (bold 12-pixel monospace on a 15 % tint, green when the conflict is
// ticked, red when not), words only in the class's text are deleted (grey, struck through).
.pragma library

function plainText(html) {
    var text = String(html || "")
    text = text.replace(/<head[\s\S]*?<\/head>/gi, " ").replace(/<style[\s\S]*?<\/style>/gi, " ")
    text = text.replace(/<br\s*\/?>/gi, " ").replace(/<\/p>/gi, " ").replace(/<[^>]*>/g, " ")
    text = text.replace(/&lt;/g, "<").replace(/&gt;/g, ">").replace(/&quot;/g, "\"").replace(/&#39;/g, "'")
    text = text.replace(/&nbsp;/g, " ").replace(/&amp;/g, "&")
    return text
}

function words(html) {
    var trimmed = plainText(html).trim()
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

function diff(classText, agentText, ticked) {
    var colour = ticked ? "#24AC04" : "#FF0000"
    var tint = ticked ? "rgba(36,172,4,0.15)" : "rgba(255,0,0,0.15)"
    var parts = diffWords(words(classText), words(agentText))
    var out = []
    for (var k = 0; k < parts.length; ++k) {
        var word = escaped(parts[k].word)
        if (parts[k].kind === 0)
            out.push(word)
        else if (parts[k].kind < 0)
            out.push("<span style=\"color:#9f9f9f;text-decoration:line-through\">" + word + "</span>")
        else
            out.push("<span style=\"font-family:monospace;font-size:12px;font-weight:bold;color:" + colour
                     + ";background-color:" + tint + "\">" + word + "</span>")
    }
    return out.join(" ")
}
