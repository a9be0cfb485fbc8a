// The GaNetwork_ interface: choosing a transport, the calls that need a
// provider, stopping, the exchange's buffer and time-out, and the version.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "net_fixture.h"
#include "net/service_provider.h"

namespace {

// The application id passed to every set-up; test 66 checks that its fourth byte reaches the
// provider's copy.
const NetAppId APP{{0x48, 0x4F, 0x53, 0x50}};

// What the factories made, for the test to look at.
struct Made {
    // These are static so the factories, which capture nothing, can reach the fixture's bus and
    // record what they were asked to build.
    static inline TestBus* bus = nullptr;
    static inline TestProvider* last = nullptr;
    static inline SerialDev dev{};
    static inline bool had_dev = false;
    static inline int kind = -1; // 0 IPX, 1 serial, 2 modem
    // Copied into each new provider, so setting it to -1 makes ServiceProvider::Init fail, as test
    // 127 does.
    static inline int init_result = 0;

    // Runs from SetUp, so each test starts with kind at -1, which tests 107 and 118 read as "no
    // factory ran", and with all three factories replaced.
    static void install()
    {
        last = nullptr;
        kind = -1;
        had_dev = false;
        init_result = 0;
        provider_factories().ipx = [] { return make(0, nullptr); };
        provider_factories().serial = [](const SerialDev* d) { return make(1, d); };
        provider_factories().modem = [](const SerialDev* d) { return make(2, d); };
    }
    // Copies the device record rather than keeping the pointer, so a test can still read what the
    // library passed after the caller's record has changed or gone out of scope.
    static ServiceProvider* make(int k, const SerialDev* d)
    {
        kind = k;
        had_dev = d != nullptr;
        if (d)
            dev = *d;
        last = new TestProvider(*bus, 0);
        if (last)
            last->init_result = init_result;
        return last;
    }
};

struct InterfaceTest : NetTest {
    TestBus bus;
    NetPlayerInfo info[MAX_MAP_ROWS]; // as many rows as any test asks for

    void SetUp() override
    {
        NetTest::SetUp();
        Made::bus = &bus;
        Made::install();
        // Every row starts as 0x5A bytes, so a row the library clears can be told apart from one
        // it leaves alone (0x5A5A5A5A).
        std::memset(info, 0x5A, sizeof info);
    }
    // Sets up by service type with no composite buffer and a record size of 0; players defaults to
    // 4, which fixes how many map rows are cleared.
    int init_type(uint32_t type, void* parameters = nullptr, uint32_t players = 4)
    {
        return GaNetwork_InitByServiceType(type, APP, players, nullptr, 0, info, parameters);
    }
};

TEST_F(InterfaceTest, ServiceTypesChooseTheirProvider)
{
    // Types 1 and 6 give IPX, 2 and 5 the modem, 3 and 4 the serial cable; only IPX leaves
    // two_player at 0.
    const struct {
        uint32_t type;
        int kind;
        uint32_t two_player;
        const char* note;
    } cases[] = {
        {1, 0, 0, "Selecting DOS IPX SP\n"},    {2, 2, 1, "Selecting DOS Modem SP\n"},
        {3, 1, 1, "Selecting DOS Serial SP\n"}, {4, 1, 1, "Selecting DOS Serial SP\n"},
        {5, 2, 1, "Selecting DOS Modem SP\n"},  {6, 0, 0, "Selecting DOS IPX SP\n"},
    };
    for (const auto& c : cases) {
        // Cleared on each pass so said() sees only this type's message.
        texts.clear();
        SerialDev dev{};
        ASSERT_EQ(init_type(c.type, &dev), 0) << c.type;
        EXPECT_EQ(Made::kind, c.kind) << c.type;
        EXPECT_EQ(network_state().provider, Made::last);
        EXPECT_EQ(network_state().two_player, c.two_player) << c.type;
        EXPECT_TRUE(said(c.note)) << c.type;
        EXPECT_EQ(Made::last->initialised, 1u);
        EXPECT_EQ(Made::last->app.words[3], 0x50u);
        EXPECT_EQ(Made::last->callbacks, &network_state().callbacks);
        // The kind word is the library's to write, before the provider is
        // made; IPX takes no parameters.
        EXPECT_EQ(Made::had_dev, c.kind != 0) << c.type;
        // The caller's own record is written too; for IPX it stays 0 because the zeroed record
        // already holds 0.
        EXPECT_EQ(dev.kind, static_cast<uint32_t>(c.kind)) << c.type;
        if (c.kind != 0) {
            // The factory's copy already holds the kind, which shows it was written before the
            // provider was made.
            EXPECT_EQ(Made::dev.kind, static_cast<uint32_t>(c.kind)) << c.type;
        }
        // With 4 players, rows 0 to 3 come back inactive with an empty name.
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(info[i].active, 0u);
            EXPECT_EQ(info[i].name[0], 0);
        }
        EXPECT_EQ(info[4].active, 0x5A5A5A5Au); // rows past the players stay the caller's
    }
    // The two-player exchange takes the record and request slots.
    EXPECT_NE(network_state().callbacks.user_data, nullptr);
    EXPECT_EQ(network_state().callbacks.whole_message, nullptr);
}

// Types outside 1 to 6 are refused; 0 is refused without the range message being checked. By
// index, 3 is past the three listed services.
TEST_F(InterfaceTest, UnknownServicesCreateNoProvider)
{
    EXPECT_EQ(init_type(7), -1);
    EXPECT_TRUE(said("The requested serviceType 7 is out of range\n"));
    EXPECT_EQ(init_type(0), -1);
    EXPECT_EQ(GaNetwork_Init(3, APP, 4, nullptr, 0, info, nullptr), -1);
    EXPECT_TRUE(said("The serviceIndex value of 3 is out of range\n"));
    EXPECT_EQ(Made::kind, -1);
    EXPECT_EQ(network_state().provider, nullptr);
}

TEST_F(InterfaceTest, APlayerCountTheMapCannotHoldIsRefused)
{
    // 0, 33 and 1000 are refused before any factory runs; 32 is the largest count accepted here.
    for (uint32_t players : {0u, 33u, 1000u}) {
        EXPECT_EQ(init_type(1, nullptr, players), -1) << players;
        EXPECT_EQ(Made::kind, -1);
    }
    EXPECT_EQ(init_type(1, nullptr, 32), 0);
}

TEST_F(InterfaceTest, AProviderThatCannotBeMadeOrSetUpFails)
{
    // Without a serial factory, two warnings are logged: the inner one from GenericSerialInit and
    // the outer one from GaNetwork_Init.
    provider_factories().serial = nullptr;
    SerialDev dev{};
    EXPECT_EQ(init_type(3, &dev), -1);
    EXPECT_TRUE(said("  WARNING network: GenericSerialInit() no such provider in this build\n"));
    EXPECT_TRUE(said("  WARNING network: GaNetwork_Init() failure on GenericSerialInit()\n"));
    EXPECT_EQ(network_state().provider, nullptr);

    // When Init fails, the set-up fails but the provider stays in the state. Stop then releases it
    // and returns 0.
    Made::init_result = -1;
    EXPECT_EQ(init_type(1), -1);
    EXPECT_TRUE(said("  WARNING network: GenericIPXInit() failure on ServiceProvider::Init()\n"));
    EXPECT_NE(network_state().provider, nullptr); // stays created, Stop frees it
    EXPECT_EQ(GaNetwork_Stop(), 0);
}

TEST_F(InterfaceTest, ANewSetUpReleasesTheProviderBeforeIt)
{
    ASSERT_EQ(init_type(1), 0);
    TestProvider* first = Made::last;
    // The block count is taken after the first set-up. Equal counts after the second set-up mean
    // one block was freed for the one made.
    const int32_t blocks = ga_memory_state().heap.allocated_count;
    ASSERT_EQ(init_type(6), 0);
    EXPECT_NE(Made::last, nullptr);
    EXPECT_TRUE(said("  GaNETWORK : Releasing ServiceProvider\n"));
    EXPECT_TRUE(said("  GaNETWORK : Destructing ServiceProvider\n"));
    EXPECT_EQ(ga_memory_state().heap.allocated_count, blocks); // the first one's block went back
    (void)first;
}

TEST_F(InterfaceTest, PackedRecordsGiveTheFieldsTheirTypeCarries)
{
    // Record layout: bytes 1 to 4 hold the COM index, 5 to 8 the baud rate, 9 to 12 the serial
    // line and 25 to 28 the modem's line. All other bytes stay 0xCC.
    uint8_t packed[29];
    for (int i = 0; i < 29; ++i)
        packed[i] = 0xCC;
    write_le32(packed + 1, 2);    // COM3
    write_le32(packed + 5, 19200);
    write_le32(packed + 9, 0xDEAD0001); // serial: the line; modem: a command word
    write_le32(packed + 25, 5);   // modem's line
    const struct {
        uint32_t type;
        int32_t irq;
        int kind;
    } cases[] = {{2, 5, 2}, {3, static_cast<int32_t>(0xDEAD0001), 1}, {4, -1, 1}, {5, -1, 2}};
    for (const auto& c : cases) {
        ASSERT_EQ(GaNetwork_InitByServiceTypePacked(c.type, APP, 2, nullptr, 0, info, packed), 0) << c.type;
        ASSERT_TRUE(Made::had_dev);
        EXPECT_EQ(Made::kind, c.kind);
        EXPECT_EQ(Made::dev.com_index, 2u);
        EXPECT_EQ(Made::dev.baud_rate, 19200u);
        EXPECT_EQ(Made::dev.irq, c.irq) << c.type;
        EXPECT_EQ(Made::dev.kind, static_cast<uint32_t>(c.kind));
        // Command words from the record are no addresses here.
        EXPECT_EQ(Made::dev.initialise_command, nullptr);
        EXPECT_EQ(Made::dev.answer_command, nullptr);
    }
    // By index: 0 as the cable with its line, 1 as the modem with its line.
    ASSERT_EQ(GaNetwork_InitByServiceIndexPacked(0, APP, 2, nullptr, 0, info, packed), 0);
    EXPECT_EQ(Made::dev.irq, static_cast<int32_t>(0xDEAD0001));
    ASSERT_EQ(GaNetwork_InitByServiceIndexPacked(1, APP, 2, nullptr, 0, info, packed), 0);
    EXPECT_EQ(Made::dev.irq, 5);
    // IPX takes no parameters; a null record stays null.
    ASSERT_EQ(GaNetwork_InitByServiceTypePacked(1, APP, 4, nullptr, 0, info, packed), 0);
    EXPECT_FALSE(Made::had_dev);
    // A serial type with a null record hands the factory no device.
    ASSERT_EQ(GaNetwork_InitByServiceTypePacked(3, APP, 2, nullptr, 0, info, nullptr), 0);
    EXPECT_FALSE(Made::had_dev);
}

TEST_F(InterfaceTest, CallsThatNeedAProviderFailWithoutOne)
{
    // Static because the captureless callbacks must reach it. Without a provider,
    // EnumerateSessions still returns 0 but calls nothing, and the other calls return -1.
    static int called;
    called = 0;
    EXPECT_EQ(GaNetwork_EnumerateSessions([](SessionEntry*, uint32_t) { ++called; }, 0), 0);
    EXPECT_EQ(GaNetwork_EnumeratePlayers(nullptr, [](PlayerEntry*, uint32_t) { ++called; }, 0), -1);
    uint32_t index = 99;
    EXPECT_EQ(GaNetwork_Create("WARD", "ANNA", &index, nullptr), -1);
    SessionEntry session{};
    EXPECT_EQ(GaNetwork_Join(&session, "ANNA", &index, nullptr), -1);
    EXPECT_EQ(GaNetwork_GetPlayerInfo(), -1);
    EXPECT_EQ(GaNetwork_EnableNewPlayers(1), -1);
    EXPECT_EQ(GaNetwork_Stop(), -1);
    EXPECT_EQ(called, 0);
    // The index out-parameters are left untouched on failure.
    EXPECT_EQ(index, 99u);
    EXPECT_EQ(network_state().waiting_for_map, 0u);
}

TEST_F(InterfaceTest, StopReleasesAndFreesTheProvider)
{
    const int32_t before = ga_memory_state().heap.allocated_count;
    // A record size of 16 adds two heap blocks, which Stop gives back.
    ASSERT_EQ(GaNetwork_InitByServiceType(1, APP, 4, nullptr, 16, info, nullptr), 0);
    EXPECT_EQ(ga_memory_state().heap.allocated_count, before + 2); // provider and composite copy
    EXPECT_EQ(GaNetwork_EnableNewPlayers(0), 0);
    // EnableNewPlayers forwards its flag to the provider.
    EXPECT_EQ(Made::last->new_players, 0);
    EXPECT_TRUE(said("NEW PLAYERS ARE NOT ALLOWED TO JOIN\n"));
    EXPECT_EQ(GaNetwork_Stop(), 0);
    EXPECT_EQ(ga_memory_state().heap.allocated_count, before);
    EXPECT_EQ(network_state().provider, nullptr);
    // Stop clears only the provider pointer, so later calls needing a provider fail again.
    EXPECT_EQ(network_state().max_players, 4u); // nothing else is reset
    EXPECT_EQ(GaNetwork_EnableNewPlayers(1), -1);

    ASSERT_EQ(init_type(1), 0);
    // Even when Release fails, Stop clears the provider pointer and returns -1.
    Made::last->release_result = -1;
    EXPECT_EQ(GaNetwork_Stop(), -1);
    EXPECT_TRUE(said("  WARNING network: GaNetwork_Stop() failure on Release\n"));
    EXPECT_EQ(network_state().provider, nullptr);
}

TEST_F(InterfaceTest, SessionsAreEnumeratedFromTheProvidersList)
{
    ASSERT_EQ(init_type(1), 0);
    Made::last->FindOrAddSession(11, "EAST");
    Made::last->FindOrAddSession(12, "WEST");
    static std::vector<std::string> names;
    names.clear();
    // Sessions come back in the order they were added, and the user value 5 is passed through to
    // each call.
    ASSERT_EQ(GaNetwork_EnumerateSessions(
                  [](SessionEntry* s, uint32_t user) {
                      // The game reads the name 9 bytes into the record.
                      names.push_back(reinterpret_cast<const char*>(s) + 9 + std::to_string(user));
                  },
                  5),
              0);
    EXPECT_EQ(names, (std::vector<std::string>{"EAST5", "WEST5"}));
}

TEST_F(NetTest, ServicesAreListedSerialModemIpx)
{
    static std::vector<std::string> names;
    names.clear();
    ASSERT_EQ(GaNetwork_EnumerateServices([](NetServiceRecord* r, uint32_t) { names.emplace_back(r->name); }, 0),
              0);
    // This order matches the indexes used in test 183: 0 is serial, 1 is the modem.
    EXPECT_EQ(names, (std::vector<std::string>{"Serial", "Modem", "IPX"}));
}

// The composite copy.

TEST_F(InterfaceTest, TheCompositeCopyGrowsAndKeepsItsContents)
{
    ASSERT_EQ(GaNetwork_InitByServiceType(1, APP, 4, nullptr, 14, info, nullptr), 0);
    NetworkState& n = network_state();
    // The copy is the record size times max players: 14 × 4 = 56.
    ASSERT_EQ(n.composite_copy_size, 56u);
    for (uint32_t i = 0; i < 56; ++i)
        n.composite_copy[i] = static_cast<uint8_t>(i + 1);
    uint8_t game[60];
    // At 15 bytes the copy must hold 15 × 4 = 60, so it grows and keeps its first 56 bytes.
    ASSERT_EQ(GaNetwork_ChangeExchangeBuffer(game, 15), 0);
    EXPECT_EQ(n.composite_buffer, game);
    EXPECT_EQ(n.record_size, 15u);
    ASSERT_EQ(n.composite_copy_size, 60u);
    for (uint32_t i = 0; i < 56; ++i)
        ASSERT_EQ(n.composite_copy[i], i + 1) << i;
    // A smaller record keeps the copy as it is.
    uint8_t* copy = n.composite_copy;
    // 8 × 4 = 32 fits in 60 bytes, so nothing is reallocated.
    ASSERT_EQ(GaNetwork_ChangeExchangeBuffer(game, 8), 0);
    EXPECT_EQ(n.composite_copy, copy);
    EXPECT_EQ(n.composite_copy_size, 60u);
}

TEST_F(InterfaceTest, ACompositeTheHeapCannotHoldLeavesTheOldCopy)
{
    ASSERT_EQ(GaNetwork_InitByServiceType(1, APP, 4, nullptr, 14, info, nullptr), 0);
    uint8_t* copy = network_state().composite_copy;
    // 4000000 × 4 players is more than the test heap gives, so the old copy and size remain.
    EXPECT_EQ(GaNetwork_ChangeExchangeBuffer(nullptr, 4000000), -1);
    EXPECT_TRUE(said("  WARNING network: GaNetwork_ChangeExchangeBuffer() failure on buffer allocation\n"));
    EXPECT_EQ(network_state().composite_copy, copy);
    EXPECT_EQ(network_state().composite_copy_size, 56u);
    // A size past 32 bits is no allocation at all.
    EXPECT_EQ(GaNetwork_ChangeExchangeBuffer(nullptr, 0x40000001), -1);
    EXPECT_EQ(network_state().composite_copy, copy);
    // The same size given at set-up fails in GaNetwork_Init.
    EXPECT_EQ(GaNetwork_InitByServiceType(1, APP, 4, nullptr, 4000000, info, nullptr), -1);
    EXPECT_TRUE(said("  WARNING network: GaNetwork_Init() failure on compositeBuffer allocation\n"));
}

TEST_F(NetTest, TheTimeoutIsKeptInMilliseconds)
{
    for (uint32_t seconds : {30u, 1u, 0u}) {
        EXPECT_EQ(GaNetwork_SetTimeout(seconds), 0);
        // 0 seconds is kept as 0 ms.
        EXPECT_EQ(network_state().timeout_override_ms, seconds * 1000);
    }
}

TEST_F(NetTest, TheExchangeSeamReadsTheLibrarysBuffer)
{
    static void* seen_buffer;
    static int seen_size;
    // This runs on the plain NetTest with no provider; the exchange still runs and returns 0.
    network_seam().exchange = [](void* buffer, int size, const void*) {
        seen_buffer = buffer;
        seen_size = size;
    };
    uint8_t composite[60];
    GaNetwork_ChangeExchangeBuffer(composite, 15);
    EXPECT_EQ(GaNetwork_Exchange(nullptr), 0);
    EXPECT_EQ(seen_buffer, composite);
    // The size passed is the record size, 15, not the composite size.
    EXPECT_EQ(seen_size, 15);
    EXPECT_EQ(network_seam().exchanges, 1u);
}

// Other.

TEST_F(NetTest, TheVersionRecord)
{
    NetVersion v;
    // The record is prefilled with 0x7E, so the string compare shows the library wrote a
    // terminated text.
    std::memset(&v, 0x7E, sizeof v);
    const std::string text = "GANTREL NET LIBRARY VERSION 1.100000 FOR DOS LAST BUILT __DATE__\n";
    // The version call returns the length of the text; with a null record it returns 0.
    EXPECT_EQ(GaNetwork_GetVersion(&v), static_cast<int>(text.size()));
    EXPECT_EQ(std::string(v.text), text);
    EXPECT_EQ(v.version, 1.1f);
    EXPECT_EQ(GaNetwork_GetVersion(nullptr), 0);
    // GaNetwork_NotImplemented returns -1 for 5.
    EXPECT_EQ(GaNetwork_NotImplemented(5), -1);
}

} // namespace
