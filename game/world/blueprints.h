// Room blueprints.
#pragma once

// Once a frame after the thing update: builds the blueprints that are ready.
void finish_pending_blueprints();
