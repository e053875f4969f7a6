pragma Singleton
import QtQuick

// The rules of the names a user may type.
QtObject {
    // One or more characters, no line feed, carriage return, tab, vertical tab or form feed.
    readonly property RegularExpressionValidator allExceptNonSpaceWhitespaces: RegularExpressionValidator {
        regularExpression: /[^\n\r\t\v\f]+/
    }
    // The same, without ":" (the package separator).
    readonly property RegularExpressionValidator packageOrElement: RegularExpressionValidator {
        regularExpression: /[^\n\r\t\v\f:]+/
    }
    readonly property RegularExpressionValidator packagePath: RegularExpressionValidator {
        regularExpression: /.+/
    }
    // [[h:]m:]s with hours 0-23, minutes and seconds 0-59, then an optional "." and up to three
    // digits of milliseconds; or seconds followed by "." and up to three digits.
    readonly property RegularExpressionValidator time: RegularExpressionValidator {
        regularExpression: /(((([01]?\d|2[0-3]):)?[0-5]?\d:)?[0-5]?\d)?\.?\d{0,3}|[0-5]?\d\.\d{0,3}/
    }
    // A plain number of seconds, or the forms of time with any number of hour digits.
    readonly property RegularExpressionValidator timeOrPlainSeconds: RegularExpressionValidator {
        regularExpression: /\d+|((((\d+):)?[0-5]?\d:)?[0-5]?\d)?\.?\d{0,3}|[0-5]?\d\.\d{0,3}/
    }
    // An e-mail address (the isEmail rule of validator.js, without its options).
    readonly property RegularExpressionValidator emailAddress: RegularExpressionValidator {
        regularExpression: /([a-zA-Z0-9!#$%&'*+\/=?^_`{|}~-]+(\.[a-zA-Z0-9!#$%&'*+\/=?^_`{|}~-]+)*|"([\x20\x21\x23-\x5b\x5d-\x7e]|\\[\x20-\x7e])*")@([a-zA-Z0-9¡-￿]([a-zA-Z0-9¡-￿-]{0,61}[a-zA-Z0-9¡-￿])?\.)+[a-zA-Z¡-￿]{2,}/
    }

    readonly property RegularExpressionValidator packageOrClassName: packageOrElement
    readonly property RegularExpressionValidator packageOrRequirementName: packageOrElement
    readonly property RegularExpressionValidator packageOrScriptName: packageOrElement
    readonly property RegularExpressionValidator snippetName: packageOrElement
    readonly property RegularExpressionValidator ioName: allExceptNonSpaceWhitespaces
    readonly property RegularExpressionValidator serviceOrReplyName: allExceptNonSpaceWhitespaces
    readonly property RegularExpressionValidator serviceOrReplyArgumentName: allExceptNonSpaceWhitespaces
    readonly property RegularExpressionValidator systemViewName: allExceptNonSpaceWhitespaces
    readonly property RegularExpressionValidator classInstanceName: allExceptNonSpaceWhitespaces
    readonly property RegularExpressionValidator toolIOName: allExceptNonSpaceWhitespaces
}
