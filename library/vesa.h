// The VESA BIOS services the screen module uses: controller and mode
// information read into a conventional-memory buffer, mode set, and the
// 64 KB bank shown through the video window.
#pragma once
#include <cstdint>

struct GaVesaState {
    uint8_t* buffer; // 512 bytes of conventional memory, set by its owner
    uint16_t current_bank;
    uint16_t granularity_kb; // of the current mode's window
    uint16_t bytes_per_line; // kept, not used
    uint16_t width;
    uint16_t height;
};

GaVesaState& ga_vesa_state();
void GaVesaStateReset();

int GaVesaGetInfo();
int GaVesaGetModeInfo(uint16_t mode);
int GaVesaSetMode(uint16_t mode);
int GaVesaSetBank(uint16_t bank);
int GaVesaIsModeAvailable(uint16_t mode);
