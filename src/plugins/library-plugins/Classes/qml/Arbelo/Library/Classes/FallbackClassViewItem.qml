import QtQuick
import Arbelo.Library.Classes 1.0

// Page of a class whose type supplies none: the default page.
DefaultClassViewItem {
}
