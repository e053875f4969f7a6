// Functions every snippet finds: console-like output, timers and service calls. Each one passes on
// the line of its caller, read from the stack of a fresh Error: the second frame is the caller's,
// and its last ':'-separated field is the line.

function _callerLine() {
    var frames = new Error().stack.split("\n");
    if (frames.length < 3)
        return -1;
    var fields = frames[2].split(":");
    return fields[fields.length - 1];
}

// --- Console ------------------------------------------------------------------------------------

function debug(...args) { Console._debug(args, _callerLine()); }
function log(...args) { Console._log(args, _callerLine()); }
function info(...args) { Console._info(args, _callerLine()); }
function warn(...args) { Console._warn(args, _callerLine()); }
function error(...args) { Console._error(args, _callerLine()); }
function assert(condition, ...args) { Console._assert(condition, args, _callerLine()); }

Console.debug = debug;
Console.log = log;
Console.info = info;
Console.warn = warn;
Console.error = error;
Console.assert = assert;

// --- Utilities ----------------------------------------------------------------------------------

function setTimeout(callback, delay, ...args) {
    return Utils._setTimeout(callback, delay === undefined ? 0 : delay, args, _callerLine());
}

function setInterval(callback, delay, ...args) {
    return Utils._setInterval(callback, delay === undefined ? 0 : delay, args, _callerLine());
}

// --- Omb ----------------------------------------------------------------------------------------

Omb.callService = function (agentNameOrUuid, serviceName, ...args) {
    Omb._callService(agentNameOrUuid, serviceName, args, _callerLine());
};
