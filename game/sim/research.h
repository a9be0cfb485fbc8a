// Research: the drug values a hospital starts a level with.
#pragma once

// A condition cured by a drug starts the level with the level's cure
// percentage and dose cost for new drugs; other conditions keep theirs.
void set_drug_defaults(int player, int disease);

// Once a day: the research points at work; at each month end: which
// object kinds have become available.
void update_research();
void update_object_availability();
