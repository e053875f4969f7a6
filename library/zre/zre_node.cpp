// Peer discovery and peer messaging over the ZRE protocol.
#include "zre_node.h"
