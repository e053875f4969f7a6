// Peer discovery and peer messaging over the ZRE protocol.
#pragma once
