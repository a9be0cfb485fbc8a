#include "game/shell/startup.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/core/memory_areas.h"
#include "game/display/cursor.h"
#include "game/display/display.h"
#include "game/display/game_keyboard.h"
#include "game/display/resolution_sprites.h"
#include "game/display/screenshot.h"
#include "game/display/utilities.h"
#include "game/session/replay.h"
#include "game/settings/diagnostics.h"
#include "game/settings/install_settings.h"
#include "game/settings/language.h"
#include "game/settings/options.h"
#include "game/settings/player_details.h"
#include "game/settings/text.h"
#include "game/shell/hooks.h"
#include "game/sim/script_entries.h"
#include "game/shell/main_loop.h"
#include "game/shell/state_topics.h"
#include "game/sound/sound.h"
#include "game/ui/menus.h"
#include "game/ui/panels.h"
#include "game/view/dirty_cells.h"
#include "game/view/screen_layout.h"
#include "game/view/world_view.h"
#include "game/world/scripts.h"
#include "game/world/tile_tables.h"
#include "library/files.h"
#include "library/memory.h"
#include "library/mouse.h"
#include "library/palette.h"
#include "library/spritesheet.h"
#include "library/translucency.h"
#include "net/network.h"

namespace {

constexpr int CONTROL_PANEL_HEIGHT = 48;
constexpr int WHOLE_SCREEN_FRAMES = 3;
constexpr int FADE_STEPS = 10;
constexpr uint8_t GHOST_PERCENT = 66;
constexpr int FACE_BANK_REASON = 9;
constexpr int FACE_BANK_CODE_HIGH = 7;
constexpr int FACE_BANK_CODE_LOW = 8;
constexpr uint32_t DRIVE_TEST_BLOCK = 65536;
constexpr int DRIVE_LEVEL_WITHOUT_MEMORY = 2;
// The install types from which data lies in the current folder.
constexpr uint8_t INSTALL_TYPE_LOCAL_DATA = 2;
constexpr int OPEN_READ_ONLY = 2;

void select_high_resolution_set() { select_layout(RESOLUTION_HIGH); }

bool low_resolution_faces()
{
    return screen_layout().resolution == RESOLUTION_LOW || startup_state().low_resolution_faces;
}

void load_loading_palette()
{
    StartupState& s = startup_state();
    s.loading_palette_list[0] = ga_data_row("qdata/load01v.pal", ga_data_cell(s.loading_palette));
    s.loading_palette_list[1] = GaDataTable{};
    GaDataLoadAll(s.loading_palette_list);
    // One that the user lets through is not read as a palette.
    GaDataTable& row = s.loading_palette_list[0];
    if (s.loading_palette && !GaPaletteFileCheck(row.name, static_cast<int>(row.size)))
        GaDataFree(&row);
}

// The game palette from the install path when the data lies there, else
// from the current folder. A file that is missing or not a palette leaves
// it as it was.
void load_game_palette()
{
    StartupState& s = startup_state();
    const InstallSettings& install = install_settings();
    char path[INSTALL_PATH_SIZE + 32];
    std::snprintf(path, sizeof path, "%sdata/mpalette.dat",
                  install.install_type < INSTALL_TYPE_LOCAL_DATA ? install.install_path : "");
    // Room for unpacking a packed palette in place.
    uint8_t loaded[GAME_PALETTE_SIZE * 2];
    if (GaPaletteFileCheck(path, GaFileLengthRnc(path)) &&
        GaFileLoadAt(path, loaded, sizeof loaded) == GAME_PALETTE_SIZE)
        std::memcpy(s.palette, loaded, GAME_PALETTE_SIZE);
}

// The action scripts, handed to the interpreters whole.
void load_script_files()
{
    StartupState& s = startup_state();
    s.script_list[0] = ga_data_row("data/s_comp.lex", ga_data_cell(s.staff_script));
    s.script_list[1] = ga_data_row("data/p_comp.lex", ga_data_cell(s.patient_script));
    s.script_list[2] = GaDataTable{};
    GaDataLoadAll(s.script_list);
    // A file the user lets through is kept: the interpreter ends what runs
    // past it.
    if (s.staff_script)
        check_script_file(s.script_list[0].name, s.staff_script, s.script_list[0].size, LAST_STAFF_ENTRY);
    if (s.patient_script)
        check_script_file(s.script_list[1].name, s.patient_script, s.script_list[1].size, LAST_PATIENT_ENTRY);
    ScriptFiles& f = script_files();
    f.staff = s.staff_script;
    f.staff_size = s.staff_script ? s.script_list[0].size : 0;
    f.patient = s.patient_script;
    f.patient_size = s.patient_script ? s.script_list[1].size : 0;
}

void free_script_files()
{
    GaDataFreeAll(startup_state().script_list);
    script_files_reset();
}

bool open_face_bank_file()
{
    StartupState& s = startup_state();
    close_face_bank();
    s.face_bank_small = low_resolution_faces() ? 1 : 0;
    const char* name = s.face_bank_small ? "qdatam/face01m.dat" : "qdata/face01v.dat";
    s.face_bank = GaFileOpen(name, OPEN_READ_ONLY);
    if (s.face_bank < 0)
        std::snprintf(s.failure_note, sizeof s.failure_note, "%s: the file is missing or cannot be read", name);
    return s.face_bank >= 0;
}

// Whatever is still taken from the game heap; the sheets over it are
// forgotten with it.
void release_library_heap()
{
    GaHeap& heap = ga_memory_state().heap;
    while (GaHeapBlock* block = heap.allocated) {
        ga_sprite_sheets_forget(block->address, block->size);
        GaMemoryFree(block->address);
        if (heap.allocated == block)
            break;
    }
}

} // namespace

void init_game_state()
{
    // Every topic of game state back to its defaults, then the start-up values.
    reset_game_topics();
    install_game_hooks();

    select_high_resolution_set();
    startup_state().world_view_height = 480 - CONTROL_PANEL_HEIGHT;
    init_tile_table_buffers();
    default_player_details();
}

int init_game()
{
    StartupState& s = startup_state();
    s.exit_reason = 0;
    s.reason_code = 0;
    s.failure_note[0] = '\0';
    resolution_sprites().set_loaded = 0;

    load_screen_buffers();
    load_loading_palette();
    if (!set_video_mode(s.loading_palette, 13))
        return 1;
    if (!load_language_file()) {
        s.exit_reason = 1;
        std::snprintf(s.failure_note, sizeof s.failure_note, "%s", language_state().refusal);
        return 1;
    }
    load_game_palette();
    if (shell_options().direct_start)
        load_resolution_sprites();
    load_pointer_sprites(RESOLUTION_HIGH);
    select_high_resolution_set();
    show_loading_screen();
    if (const int reason = init_sound()) {
        s.exit_reason = static_cast<uint8_t>(reason);
        return 1;
    }
    load_world_areas();
    load_script_files();
    install_game_keyboard();
    if (!pointer_install(1, display_width() / 2, display_height() / 2)) {
        s.exit_reason = 2;
        return 1;
    }
    GaMouseChangeSprite(nullptr);
    load_thing_area();

    main_loop_state().pending_palette = nullptr;
    // A replay file that cannot be opened leaves the game running without
    // recording or playback.
    open_replay_file();
    forget_screenshot_counter();
    GaGhostTableLoad(s.palette, GHOST_PERCENT, "qdata/ghost66.dat");
    build_grey_table(s.palette, interface_colours().grey_table);
    fade_palette(s.palette, FADE_STEPS, 1);
    interface_colours().current_palette = s.palette;
    if (!open_face_bank_file()) {
        s.exit_reason = FACE_BANK_REASON;
        s.reason_code = FACE_BANK_CODE_HIGH;
        return 1;
    }
    s.saved_game_version = SAVED_GAME_VERSION;
    return 0;
}

const char* exit_reason_message(int reason)
{
    switch (reason) {
    case 1:
        return "Language Setup Failed.\n";
    case 2:
        return "No Mouse Detected.\n";
    case 3:
        return "Failed to initialise MCGA screen\n";
    case 4:
        return "Failed to initialise VRES256 screen\n";
    case 5:
        return "Memory allocation failure\n";
    case 6:
        return "Heap allocation failure\n";
    case 8:
        return "Speech Setup Failed. Sample too Large\n";
    case 9:
        return "Error loading data file\n";
    case 10:
        return "Error couldn't change res\n";
    default:
        return "";
    }
}

void shutdown_game()
{
    StartupState& s = startup_state();
    if (display_layer().work_buffer)
        display_unlock();
    GaNetwork_Stop();
    GaMouseReset();
    remove_game_keyboard();
    display_leave_mode();
    s.video_mode = 0;

    // Reasons 1 to 6 make the message; 8 to 10 print their line at once, so
    // a reason code follows on a line of its own.
    const char* message = "";
    if (s.exit_reason >= 1 && s.exit_reason <= 6)
        message = exit_reason_message(s.exit_reason);
    else if (s.exit_reason >= 8 && s.exit_reason <= 10)
        console_print("%s", exit_reason_message(s.exit_reason));
    if (s.reason_code)
        console_print("%s(Reason code: %d)\n", message, s.reason_code);
    else if (message[0])
        console_print("%s", message);
    if (s.exit_reason && s.failure_note[0])
        console_print("%s\n", s.failure_note);

    free_pointer_sprites();
    free_resolution_sprites();
    close_replay_file();
    shutdown_sound();
    free_language_file();
    free_thing_area();
    free_world_areas();
    free_script_files();
    free_screen_buffers();
    GaDataFreeAll(s.loading_palette_list);
    close_face_bank();
    release_library_heap();
}

void end_program_after_fatal_error(int reason, int reason_code)
{
    StartupState& s = startup_state();
    s.exit_reason = static_cast<uint8_t>(reason);
    s.reason_code = static_cast<uint8_t>(reason_code);
    shutdown_game();
    GaMemoryReset();
    std::exit(1);
}

bool set_video_mode(const uint8_t* palette, int mode)
{
    StartupState& s = startup_state();
    if (s.video_mode == mode)
        return true;
    if (!display_enter_mode(mode)) {
        s.exit_reason = mode == 13 ? 4 : 3;
        return false;
    }
    if (palette)
        display_write_palette(palette);
    s.video_mode = static_cast<uint8_t>(mode);
    return true;
}

bool set_low_resolution()
{
    select_layout(RESOLUTION_LOW);
    return set_video_mode(nullptr, 1);
}

void rate_drive_speed()
{
    StartupState& s = startup_state();
    void* block = GaMemoryAlloc(DRIVE_TEST_BLOCK);
    if (!block) {
        s.drive_speed_level = DRIVE_LEVEL_WITHOUT_MEMORY;
        return;
    }
    // The first twelfth of the intro movie, in 64 KB blocks.
    char path[INSTALL_PATH_SIZE + 32];
    std::snprintf(path, sizeof path, "%sintro/intro.sm2", install_settings().install_path);
    const int length = GaFileLength(path);
    s.drive_speed_level = GaDriveSpeedTest(path, block, DRIVE_TEST_BLOCK, length > 0 ? length / 12 : 0);
    GaMemoryFree(block);
}

void prepare_direct_start_screen()
{
    const uint16_t view_height = static_cast<uint16_t>(display_height() - CONTROL_PANEL_HEIGHT);
    startup_state().world_view_height = view_height;
    select_high_resolution_set();
    open_face_bank();
    // The main view ends at the panel's top, as a level start leaves it, so
    // that its centre (and the start cell shown there) is the same however
    // the game began.
    set_view_rectangle(0, 0, 0, display_width(), view_height);
    build_menu_bar();
    const PointerBank* banks = screen_layout_state().banks;
    if (!banks[0].sprites || banks[1].sprites)
        load_pointer_sprites(RESOLUTION_HIGH);
    // The pointer of its kind from the 640 x 480 sprites: start-up showed
    // none.
    select_cursor_sprite(cursor_state().pointer_kind);
    // No row of the loading picture stays under the view: the strip below
    // it is the control panel's, and blank until the panel draws there.
    display_clear_work_buffer();
    mark_screen_dirty(0, 0, display_width(), display_height(), WHOLE_SCREEN_FRAMES);
}

void open_face_bank()
{
    if (open_face_bank_file())
        return;
    end_program_after_fatal_error(FACE_BANK_REASON, low_resolution_faces() ? FACE_BANK_CODE_LOW : FACE_BANK_CODE_HIGH);
}

bool open_face_bank_in_use()
{
    const StartupState& s = startup_state();
    if (s.face_bank >= 0 && (s.face_bank_small != 0) == low_resolution_faces())
        return false;
    open_face_bank();
    return true;
}

void close_face_bank()
{
    StartupState& s = startup_state();
    if (s.face_bank >= 0)
        GaFileClose(s.face_bank);
    s.face_bank = -1;
}
