#include "net/network.h"

// Seam until the network library is built: there is never a session.
void GaNetwork_Stop() {}
