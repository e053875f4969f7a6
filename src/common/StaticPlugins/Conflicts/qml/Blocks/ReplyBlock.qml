import QtQuick
import "../Misc"

ElementBlock { showBullet: false; original: conflict ? conflict.originalReply : null
               divergent: conflict ? conflict.divergentReply : null }
