/*
 * Unpacks a packed serial or modem parameter block: the port and baud always come from fixed
 * offsets, while the IRQ is read at a type-dependent offset for service types 3 and 2 only and
 * stays -1 for any other type.
 */
#include "net/serial_dev.h"

#include "platform/byte_order.h"

SerialDev unpack_serial_dev(uint32_t service_type, const uint8_t* packed)
{
    SerialDev dev{};
    dev.irq = -1;
    dev.com_index = read_le32(packed + PACKED_PORT_OFFSET);
    dev.baud_rate = read_le32(packed + PACKED_BAUD_OFFSET);
    if (service_type == 3)
        dev.irq = static_cast<int32_t>(read_le32(packed + PACKED_SERIAL_IRQ_OFFSET));
    else if (service_type == 2)
        dev.irq = static_cast<int32_t>(read_le32(packed + PACKED_MODEM_IRQ_OFFSET));
    return dev;
}
