// The mouse module and its software pointer. Only the calls that the
// screen module makes around mode changes and frame copies are here so far;
// the module itself is not built yet.
#pragma once

// Takes the pointer off the screen and uninstalls the module.
int GaMouseSuspend();
// Before a copy of the work buffer to the screen: draws the pointer into it.
int GaMousePlaceOnScreen();
// After the copy: restores the work buffer under the pointer.
int GaMouseRemoveFromScreen();
