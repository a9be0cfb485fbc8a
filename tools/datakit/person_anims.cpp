#include "tools/datakit/person_anims.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "game/world/object_data.h"
#include "game/world/person_animations.h"
#include "tools/datakit/data_set.h"
#include "tools/datakit/figure_art.h"
#include "tools/datakit/object_art.h"

namespace datakit {

namespace {

constexpr int WALK_FRAMES = 8;
constexpr int LYING_FRAMES = 36;
constexpr double HEAD_MARK_RADIUS = 0.1;

// A pose and the name its picture is kept under.
struct NamedPose {
    std::string name;
    Pose pose;
};

NamedPose walking(int k) { return {"walk" + std::to_string(k), walk_pose(k, WALK_FRAMES)}; }
NamedPose standing() { return {"stand", stand_pose()}; }

NamedPose at(const char* what, double t, Pose (*pose)(double))
{
    char name[32];
    std::snprintf(name, sizeof name, "%s%.3f", what, t);
    return {name, pose(t)};
}

// The invisible head the status icons attach to: a transparent picture of
// a head's size, centred on its origin.
PictureSource head_mark()
{
    return [](const GamePalette&, int tile_width) {
        Rendering r;
        const int w = std::max(2, static_cast<int>(std::lround(2 * 0.707 * HEAD_MARK_RADIUS * tile_width)));
        const int h = std::max(2, static_cast<int>(std::lround(2 * 0.66 * HEAD_MARK_RADIUS * tile_width)));
        r.image = IndexedImage(w, h, TRANSPARENT);
        r.origin_x = w / 2;
        r.origin_y = h / 2;
        return r;
    };
}

WorldFrame figure_frame(WorldArt& art, int look, const NamedPose& p, int facing, Vec3 shift)
{
    const PersonLook& l = person_look(look);
    const int body = art.scene_picture("person/" + std::to_string(look) + "/" + p.name + "/" + std::to_string(facing),
                                       [&l, p, facing] { return person_scene(l, p.pose, facing); });
    Vec3 head;
    double radius;
    person_head(l, p.pose, facing, head, radius);
    WorldFrame f;
    f.elements.push_back({body, shift, 0, 0, 0});
    f.elements.push_back({art.picture("person/head-mark", head_mark()), head + shift, 0, 0, 1});
    return f;
}

// The way a facing walks, in world units per tile.
Vec3 heading(int facing)
{
    static const Vec3 STEP[4] = {{0, -1, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}};
    return STEP[facing & 3];
}

// The visitors' frames: the VIP's figure and the inspector's in every
// frame, each drawn only for its own value of the visitor layer, and the
// VIP's head for the icons.
std::vector<WorldFrame> visitor_frames(WorldArt& art, Motion motion, int facing)
{
    std::vector<WorldFrame> frames = person_frames(art, VIP_LOOK, motion, facing);
    const std::vector<WorldFrame> inspector = person_frames(art, INSPECTOR_LOOK, motion, facing);
    for (size_t k = 0; k < frames.size() && k < inspector.size(); ++k) {
        // The body comes first in a figure's frame, the head after it.
        WorldElement& vip = frames[k].elements.front();
        vip.layer_class = VISITOR_LAYER_CLASS;
        vip.layer_id = VISITOR_LAYER_VIP;
        WorldElement other = inspector[k].elements.front();
        other.layer_class = VISITOR_LAYER_CLASS;
        other.layer_id = VISITOR_LAYER_INSPECTOR;
        frames[k].elements.insert(frames[k].elements.begin() + 1, other);
    }
    return frames;
}

// Hands each line of a table text to `take` as its words, with its number
// counted from 1; a '#' starts a comment to the line's end.
template <class Take>
void for_each_table_line(std::string_view text, Take&& take)
{
    std::istringstream in{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        take(words, number);
    }
}

} // namespace

std::vector<PersonAnimationEntry> parse_person_animations(std::string_view text)
{
    std::vector<PersonAnimationEntry> rows;
    for_each_table_line(text, [&rows](std::istringstream& words, int number) {
        PersonAnimationEntry e{};
        if (!(words >> e.row))
            return;
        std::string rest;
        if (!(words >> e.column >> e.animation) || (words >> rest) || e.row < 0 || e.row >= PERSON_ANIMATION_ROWS ||
            e.column < 0 || e.column >= PERSON_ANIMATION_COLUMNS || e.animation < 0 || e.animation > 0xFFFF)
            throw std::invalid_argument("person animations, line " + std::to_string(number) +
                                        ": not a row, column and animation");
        rows.push_back(e);
    });
    return rows;
}

Motion column_motion(int row, int column)
{
    if (row < PERSON_ANIMATION_STAFF_ROW) {
        switch (column) {
        case COLUMN_WALK:
            return Motion::WALK;
        case 1:
            return Motion::USE;
        case 2:
            return Motion::SIT_DOWN;
        case 3:
            return Motion::STAND_UP;
        case PATIENT_COLUMN_SHAKEN:
        case PATIENT_COLUMN_FIDGET_3:
            return Motion::SHAKE;
        case PATIENT_COLUMN_SICK:
            return Motion::USE;
        case PATIENT_COLUMN_FIDGET_1:
        case PATIENT_COLUMN_FIDGET_2:
        case COLUMN_PAIRED_NOD:
            return Motion::NOD;
        case COLUMN_PAIRED_REACH:
            return Motion::USE;
        case COLUMN_PAIRED_SHAKE:
            return Motion::SHAKE;
        case PATIENT_COLUMN_WET:
            return Motion::SIT_DOWN;
        case PATIENT_COLUMN_DIE:
            return Motion::LIE_DOWN;
        case COLUMN_PATIENT_SINGLE_DOOR:
        case COLUMN_PATIENT_DOOR:
            return Motion::DOOR;
        default:
            return Motion::STAND;
        }
    }
    switch (column) {
    case COLUMN_WALK:
        return Motion::WALK;
    case COLUMN_STAFF_SINGLE_DOOR:
    case COLUMN_STAFF_DOOR:
        return Motion::DOOR;
    case 10:
        return Motion::REST;
    case 11:
    case COLUMN_PAIRED_REACH:
        return Motion::WORK;
    case 12:
        return Motion::WATER;
    case 13:
        return Motion::SWEEP;
    case COLUMN_ALONE_YES:
    case COLUMN_PAIR_YES:
    case COLUMN_PAIRED_NOD:
        return Motion::NOD;
    case COLUMN_ALONE_NO:
    case COLUMN_PAIR_NO:
    case COLUMN_PAIRED_SHAKE:
        return Motion::SHAKE;
    case STAFF_COLUMN_LESSON:
        return Motion::LECTURE;
    default:
        return Motion::STAND;
    }
}

std::vector<WorldFrame> person_frames(WorldArt& art, int look, Motion motion, int facing)
{
    std::vector<NamedPose> poses;
    bool hold_last = true; // the scripts stop on the frame before the flagged last one
    switch (motion) {
    case Motion::WALK:
        for (int k = 0; k < WALK_FRAMES; ++k)
            poses.push_back(walking(k));
        hold_last = false;
        break;
    case Motion::STAND:
        poses.assign(WALK_FRAMES - 1, standing());
        break;
    case Motion::DOOR: {
        // Through the door in seven steps: from this side (north and west)
        // or from the far side (south and east, the door stands on the
        // tile the walker ends on).
        const bool away = facing == 0 || facing == 3;
        std::vector<WorldFrame> frames;
        for (int k = 0; k < 7; ++k) {
            const double t = (k + 1) / 7.0 - (away ? 0.0 : 1.0);
            frames.push_back(figure_frame(art, look, walking(k), facing, heading(facing) * t));
        }
        frames.push_back(frames.back());
        return frames;
    }
    case Motion::SIT_DOWN:
        for (int k = 1; k <= 4; ++k)
            poses.push_back(at("sit", k / 4.0, sit_pose));
        break;
    case Motion::STAND_UP:
        for (int k = 3; k >= 0; --k)
            poses.push_back(at("sit", k / 4.0, sit_pose));
        break;
    case Motion::REST:
        for (int k = 1; k <= 4; ++k)
            poses.push_back(at("sit", k / 4.0, sit_pose));
        for (int k = 0; k < 16; ++k)
            poses.push_back(at("sit", 1.0, sit_pose));
        for (int k = 3; k >= 0; --k)
            poses.push_back(at("sit", k / 4.0, sit_pose));
        break;
    case Motion::SEATED:
        // Sat down already: a while in the seat, then up.
        for (int k = 0; k < 16; ++k)
            poses.push_back(at("sit", 1.0, sit_pose));
        for (int k = 3; k >= 0; --k)
            poses.push_back(at("sit", k / 4.0, sit_pose));
        break;
    case Motion::USE:
        for (int k = 1; k <= 6; ++k)
            poses.push_back(at("reach", k / 6.0, reach_pose));
        break;
    case Motion::LIE_DOWN:
        // The knees give, the body sinks, and it lies flat a while (about a
        // second and a half at a patient's tick a frame) before what comes
        // next; the last pose is held.
        for (int k = 1; k <= 3; ++k)
            poses.push_back(at("sit", k / 4.0, sit_pose));
        poses.insert(poses.end(), LYING_FRAMES, {"lying", lying_pose()});
        break;
    case Motion::LECTURE:
        // A hand raised to the board and lowered, then a few nods to the
        // class: twelve frames a round.
        for (int k = 0; k < 6; ++k)
            poses.push_back(at("lecture", k / 6.0, lecture_pose));
        for (int k = 0; k < 6; ++k)
            poses.push_back(at("nod", k / 6.0, nod_pose));
        break;
    case Motion::WORK:
    case Motion::NOD:
    case Motion::SHAKE:
    case Motion::SWEEP:
    case Motion::WATER: {
        const struct {
            Motion motion;
            const char* name;
            Pose (*pose)(double);
        } cycles[] = {{Motion::WORK, "work", work_pose},
                      {Motion::NOD, "nod", nod_pose},
                      {Motion::SHAKE, "shake", shake_pose},
                      {Motion::SWEEP, "sweep", sweep_pose},
                      {Motion::WATER, "water", water_pose}};
        for (const auto& c : cycles)
            if (c.motion == motion)
                for (int k = 0; k < 8; ++k)
                    poses.push_back(at(c.name, k / 8.0, c.pose));
        break;
    }
    }
    std::vector<WorldFrame> frames;
    for (const NamedPose& p : poses)
        frames.push_back(figure_frame(art, look, p, facing, {}));
    if (hold_last)
        frames.push_back(frames.back());
    return frames;
}

std::vector<ObjectUse> parse_object_uses(std::string_view text)
{
    static const struct {
        const char* name;
        Motion motion;
    } MOTIONS[] = {{"stand", Motion::STAND},      {"work", Motion::WORK}, {"nod", Motion::NOD},
                   {"shake", Motion::SHAKE},      {"use", Motion::USE},   {"sit", Motion::SIT_DOWN},
                   {"standup", Motion::STAND_UP}, {"rest", Motion::REST}, {"seated", Motion::SEATED}};
    std::vector<ObjectUse> uses;
    for_each_table_line(text, [&uses](std::istringstream& words, int number) {
        ObjectUse u{};
        std::string who;
        if (!(words >> who))
            return;
        std::string motion, rest;
        const auto bad = [number](const std::string& why) {
            return std::invalid_argument("object uses, line " + std::to_string(number) + ": " + why);
        };
        if ((who != "staff" && who != "patients") || !(words >> u.column >> u.kind >> motion) || (words >> rest))
            throw bad("not staff or patients, a column, an object kind and a motion");
        u.staff = who == "staff";
        if (u.column < 0 || u.column >= PERSON_ANIMATION_COLUMNS)
            throw bad("no column of the person animation table");
        if (u.kind <= 0 || u.kind >= OBJECT_KIND_COUNT ||
            object_data::OBJECT_TYPES[static_cast<size_t>(u.kind)].footprint[0] == 0)
            throw bad("no object kind with a place to use it");
        bool known = false;
        for (const auto& m : MOTIONS)
            if (motion == m.name) {
                u.motion = m.motion;
                known = true;
            }
        if (!known)
            throw bad("no motion \"" + motion + "\"");
        if (object_use(uses, u.staff ? PERSON_ANIMATION_STAFF_ROW : 0, u.column))
            throw bad("column " + std::to_string(u.column) + " listed twice");
        uses.push_back(u);
    });
    return uses;
}

const ObjectUse* object_use(const std::vector<ObjectUse>& uses, int row, int column)
{
    const bool staff = row >= PERSON_ANIMATION_STAFF_ROW;
    for (const ObjectUse& u : uses)
        if (u.column == column && u.staff == staff)
            return &u;
    return nullptr;
}

namespace {

// Where the object stands from its user's place in use, in tiles, for an
// orientation the kind takes.
Vec3 object_from_user(int kind, int orientation)
{
    const ObjectType& type = object_data::OBJECT_TYPES[static_cast<size_t>(kind)];
    const Footprint& f = object_data::FOOTPRINTS.rows[type.footprint[orientation]];
    return {-static_cast<double>(f.use_dx), -static_cast<double>(f.use_dy), 0};
}

} // namespace

namespace {

// The orientation whose picture a facing's frames hold (the south frames'
// one drawn mirrored).
int orientation_for(int kind, int facing)
{
    if (facing == 0)
        return 0;
    return object_data::OBJECT_TYPES[static_cast<size_t>(kind)].footprint[1] != 0 ? 1 : 0;
}

// The shapes of the kind's picture that stand nearer the viewer than its
// user and within the user's breadth on the screen (a bench's back, the
// foot of a bed): drawn once more over the figure.
Scene in_front_of_user(int kind, int orientation)
{
    const Vec3 from_user = object_from_user(kind, orientation);
    const Vec3 user = {-from_user.x, -from_user.y, 0};
    Scene whole = object_scene(kind, orientation);
    Scene front;
    front.surfaces = whole.surfaces;
    for (const Shape& shape : whole.shapes) {
        const Vec3 c = shape.kind == ShapeKind::CAPSULE ? (shape.centre + shape.end) * 0.5 : shape.centre;
        const double across = (c.x - c.y) - (user.x - user.y);
        const double nearer = (c.x + c.y) - (user.x + user.y);
        if (std::abs(across) < 0.6 && nearer > 0.1)
            front.shapes.push_back(shape);
    }
    return front;
}

} // namespace

WorldElement object_in_use_element(WorldArt& art, int kind, int facing)
{
    WorldElement e;
    const int orientation = orientation_for(kind, facing);
    const Vec3 at = object_from_user(kind, orientation);
    e.picture = object_picture(art, kind, orientation);
    if (facing == 0) {
        e.offset = at;
    } else {
        // Seen in the mirror, columns and rows swap. A kind that stands one
        // way only shows that way to the east as well.
        e.offset = {at.y, at.x, at.z};
        e.draw_flags = 1;
    }
    return e;
}

std::vector<WorldFrame> frames_at_object(WorldArt& art, std::vector<WorldFrame> frames, int kind, int facing)
{
    const WorldElement object = object_in_use_element(art, kind, facing);
    const bool in_front = object.offset.x + object.offset.y > 0;
    // Behind its user, the object may still have parts in front of him.
    WorldElement front = object;
    front.picture = -1;
    const int orientation = orientation_for(kind, facing);
    if (!in_front && !in_front_of_user(kind, orientation).shapes.empty()) {
        const std::string key = "object/" + std::to_string(kind) + "/" + std::to_string(orientation) + "/before-user";
        front.picture = art.scene_picture(key, [kind, orientation] { return in_front_of_user(kind, orientation); });
    }
    for (WorldFrame& f : frames) {
        if (in_front) {
            f.elements.push_back(object);
            continue;
        }
        f.elements.insert(f.elements.begin(), object);
        if (front.picture >= 0)
            f.elements.push_back(front);
    }
    return frames;
}

void add_person_animations(WorldArt& art, const std::vector<PersonAnimationEntry>& table,
                           const std::vector<ObjectUse>& uses)
{
    // North and south drawn; west mirrors north and east mirrors south.
    const auto add_facings = [&art](int id, const std::function<std::vector<WorldFrame>(int facing)>& frames) {
        const int north = art.add_cycle(frames(0));
        const int south = art.add_cycle(frames(2));
        const int cycles[4] = {north, south, south, north};
        const bool mirrored[4] = {false, true, false, true};
        art.set_animation(id, cycles, mirrored);
    };
    for (const PersonAnimationEntry& e : table) {
        if (const ObjectUse* use = object_use(uses, e.row, e.column)) {
            add_facings(e.animation, [&](int facing) {
                return frames_at_object(art, person_frames(art, e.row, use->motion, facing), use->kind, facing);
            });
            continue;
        }
        const Motion motion = column_motion(e.row, e.column);
        add_facings(e.animation, [&](int facing) { return person_frames(art, e.row, motion, facing); });
    }
    add_facings(ANIMATION_VISITOR_WALK, [&](int facing) { return visitor_frames(art, Motion::WALK, facing); });
    add_facings(ANIMATION_VISITOR_STAND, [&](int facing) { return visitor_frames(art, Motion::STAND, facing); });
}

} // namespace datakit
