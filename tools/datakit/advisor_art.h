// The advisor's figure beside the control panel: a hospital manager in a
// suit who walks up, talks with her hands, nods and shrugs while she waits,
// and walks off again, as rows of the world animation tables.
#pragma once
#include "tools/datakit/world_art.h"

namespace datakit {

// The rows the figure's states show.
constexpr int ADVISOR_ARRIVE = 219;
constexpr int ADVISOR_TALK = 230;
constexpr int ADVISOR_IDLE = 2374;
constexpr int ADVISOR_LEAVE = 220;
constexpr int ADVISOR_ARRIVE_2 = 1647;
constexpr int ADVISOR_TURN_2 = 1648;
constexpr int ADVISOR_TALK_2 = 1680;
constexpr int ADVISOR_LEAVE_2 = 1649;

// Every row of the figure that the tables do not hold yet.
void add_advisor_animations(WorldArt& art);

} // namespace datakit
