// The network library's interface as the game calls it.
#pragma once

// Ends the session and releases the provider.
void GaNetwork_Stop();
