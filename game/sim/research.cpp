#include "game/sim/research.h"

#include "game/core/rodadezi.h"
#include "game/sim/level_tables.h"

void set_drug_defaults(int player, int disease)
{
    Rodadezi* h = rodadezi_record(player);
    if (!h || disease < 0 || disease >= DISEASE_COUNT)
        return;
    const LevelTables& t = level_tables();
    if (t.expertise[disease].object_kind != CURED_BY_DRUG)
        return;
    RodadeziDisease& d = h->diseases[disease];
    d.cure_percentage = static_cast<uint8_t>(t.gbv.StartRating);
    d.drug_cost = t.gbv.StartCost;
}

// LEAST BODY (the research issue, #47): nothing is researched and no
// object kind becomes available.
void update_research() {}
void update_object_availability() {}
