#include "net/network.h"

NetworkSeam& network_seam()
{
    static NetworkSeam seam;
    return seam;
}

void network_seam_reset() { network_seam() = NetworkSeam{}; }

// There is never a session: these count their calls for the tests and hand
// the exchange to the seam's function when one is set.
void GaNetwork_Stop() { ++network_seam().stops; }

void GaNetwork_ChangeExchangeBuffer(void* buffer, int record_size)
{
    network_seam().buffer = buffer;
    network_seam().record_size = record_size;
}

int GaNetwork_Exchange(void* own_record)
{
    NetworkSeam& n = network_seam();
    ++n.exchanges;
    if (n.exchange && n.buffer && n.record_size > 0)
        n.exchange(n.buffer, n.record_size, own_record);
    return 0;
}

void GaNetwork_SetTimeout(int seconds) { network_seam().timeout_seconds = seconds; }
