import QtQuick
import "../Misc"

ElementBlock { showBullet: false; original: conflict ? conflict.originalService : null
               divergent: conflict ? conflict.divergentService : null }
