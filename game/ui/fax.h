// The fax screen (MODE_FAX).
#pragma once

void fax_screen_step();
