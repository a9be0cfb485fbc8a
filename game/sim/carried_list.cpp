/*
 * Converts the census sums and the rivals' monthly buckets into the byte list described in the
 * header, and back. write_carried_list zero-fills the output, then writes an optional census entry
 * through ListWriter. It follows that with every non-empty bucket in place_of's order, and stops
 * at the first entry that does not fit whole. read_carried_list parses into a census copy and a
 * staging vector, rejecting any list the writer could not have produced for the same `month`. Only
 * once the whole input checks out does it copy the staging buckets over the live ones and reset
 * the census to the carried sums.
 */
#include "game/sim/carried_list.h"

#include <cstring>
#include <vector>

#include "game/core/players.h"
#include "game/sim/census.h"
#include "game/sim/computer_buckets.h"

namespace {

// An entry's kind is its top two bits (ENTRY_KIND): 0xC0 for the census, 0x80 for a bucket, whose
// player sits in bits 4–5 and month in bits 0–3; neither head is ever 0, so a 0 byte can only end
// the list.
constexpr uint8_t CENSUS_ENTRY = 0xC0;
constexpr uint8_t BUCKET_ENTRY = 0x80;
constexpr uint8_t ENTRY_KIND = 0xC0;
constexpr int MASK_BYTES = 6;
// Every player's every month: the size of the staging vector, indexed player ×
// COMPUTER_BUCKET_MONTHS + month, and of the single copy over the live buckets.
constexpr size_t ALL_BUCKETS = static_cast<size_t>(MAX_PLAYERS) * COMPUTER_BUCKET_MONTHS;

bool is_empty(const ComputerBucket& b)
{
    // Compares every byte with a value-initialised bucket; the writer skips such buckets and the
    // reader refuses one.
    static const ComputerBucket EMPTY{};
    return std::memcmp(&b, &EMPTY, sizeof b) == 0;
}

// Zigzag keeps small magnitudes small whatever their sign: 0→0, −1→1, 1→2, −3→5; unzigzag reverses
// it, 5 → 2 ^ 0xFFFFFFFF = −3.
uint32_t zigzag(int32_t v) { return (static_cast<uint32_t>(v) << 1) ^ static_cast<uint32_t>(v >> 31); }
int32_t unzigzag(uint32_t u) { return static_cast<int32_t>((u >> 1) ^ (0u - (u & 1))); }

// A byte past `end` is dropped and `fits` turns false for good, which the writer's close checks
// after each entry.
struct ListWriter {
    uint8_t* at;
    uint8_t* end;
    bool fits = true;
    void byte(uint8_t b)
    {
        if (at < end)
            *at++ = b;
        else
            fits = false;
    }
    // Seven bits per byte, lowest first, high bit set while more follow: 300 zigzags to 600 and is
    // written 0xD8 0x04.
    void number(int32_t v)
    {
        uint32_t u = zigzag(v);
        for (; u >= 0x80; u >>= 7)
            byte(static_cast<uint8_t>(u | 0x80));
        byte(static_cast<uint8_t>(u));
    }
};

// Reads only the shortest form of each number, so that a list read and
// written again gives the same bytes.
struct ListReader {
    const uint8_t* at;
    const uint8_t* end;
    bool good = true;
    uint8_t byte()
    {
        if (at < end)
            return *at++;
        good = false;
        return 0;
    }
    // At most five bytes: the fifth may carry only the top four of 32 bits, so above 0x0F
    // (including a continuation bit) it fails; a last byte of 0 after the first is a padded form
    // such as 0x80 0x00. Failures still return a value, so callers check `good`.
    int32_t number()
    {
        uint32_t u = 0;
        for (int i = 0; i < 5; ++i) {
            const uint8_t b = byte();
            if (i == 4 && b > 0x0F)
                good = false;
            u |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
            if (!(b & 0x80)) {
                if (i > 0 && b == 0)
                    good = false;
                return unzigzag(u);
            }
        }
        good = false;
        return 0;
    }
};

// The census's sums that the list carries, as numbers.
struct CensusSums {
    int32_t values[7];
    static CensusSums of(const CensusStats& s)
    {
        return {{s.staff_happiness, s.medical_staff, s.patient_happiness, s.patients, s.waiting_time,
                 static_cast<int32_t>(s.machine_wear), s.machines}};
    }
    bool none() const
    {
        for (int32_t v : values)
            if (v != 0)
                return false;
        return true;
    }
    void put(CensusStats& s) const
    {
        s.staff_happiness = static_cast<uint16_t>(values[0]);
        s.medical_staff = static_cast<uint16_t>(values[1]);
        s.patient_happiness = static_cast<uint16_t>(values[2]);
        s.patients = static_cast<uint16_t>(values[3]);
        s.waiting_time = static_cast<uint16_t>(values[4]);
        s.machine_wear = static_cast<uint32_t>(values[5]);
        s.machines = static_cast<uint8_t>(values[6]);
    }
    // The numbers as the fields hold them: a list that names more is not
    // one the writer made.
    bool fit() const
    {
        // A round trip through the narrow fields: machines 300 comes back as 44 and patients −1 as
        // 65535, so either fails.
        CensusStats s{};
        put(s);
        const CensusSums back = of(s);
        return std::memcmp(back.values, values, sizeof values) == 0;
    }
};

// A bucket's place in the list's order: months from `month` on, players in
// turn.
int place_of(int player, int month, int from)
{
    // Both months must lie in 0 to COMPUTER_BUCKET_MONTHS − 1; adding the month count once keeps
    // the difference non-negative. Month `from` gives places 0 to MAX_PLAYERS − 1, the next month
    // MAX_PLAYERS + player, the month before `from` the last group.
    return (month - from + COMPUTER_BUCKET_MONTHS) % COMPUTER_BUCKET_MONTHS * MAX_PLAYERS + player;
}

void write_bucket(ListWriter& w, int player, int month, const ComputerBucket& b)
{
    // The player must fit two bits and the month four, since the reader takes them back from
    // exactly those bits.
    w.byte(static_cast<uint8_t>(BUCKET_ENTRY | player << 4 | month));
    for (int32_t v : {b.money, b.reputation_sum, b.reputation_count, b.cures, b.deaths, b.patients})
        w.number(v);
    // Only conditions whose sum or count is non-zero are listed; the six mask bytes go lowest
    // first.
    uint64_t mask = 0;
    for (int c = 0; c < DISEASE_COUNT; ++c)
        if (b.disease_sum[c] != 0 || b.disease_count[c] != 0)
            mask |= uint64_t{1} << c;
    for (int i = 0; i < MASK_BYTES; ++i)
        w.byte(static_cast<uint8_t>(mask >> (8 * i)));
    for (int c = 0; c < DISEASE_COUNT; ++c)
        if (mask & (uint64_t{1} << c)) {
            w.number(b.disease_sum[c]);
            w.number(b.disease_count[c]);
        }
}

bool read_bucket(ListReader& r, ComputerBucket& b)
{
    for (int32_t* v : {&b.money, &b.reputation_sum, &b.reputation_count, &b.cures, &b.deaths, &b.patients})
        *v = r.number();
    uint64_t mask = 0;
    for (int i = 0; i < MASK_BYTES; ++i)
        mask |= uint64_t{r.byte()} << (8 * i);
    // Mask bits at or past DISEASE_COUNT name no condition; a listed condition with both numbers
    // 0, or a bucket left empty, is one the writer would have left out.
    if (mask >> DISEASE_COUNT)
        return false;
    for (int c = 0; c < DISEASE_COUNT; ++c)
        if (mask & (uint64_t{1} << c)) {
            b.disease_sum[c] = r.number();
            b.disease_count[c] = r.number();
            if (b.disease_sum[c] == 0 && b.disease_count[c] == 0)
                return false;
        }
    return r.good && !is_empty(b);
}

} // namespace

bool write_carried_list(uint8_t* out, size_t size, int month)
{
    // Zeroing first gives both the all-zero empty list and the zero fill after the last entry.
    std::memset(out, 0, size);
    ListWriter w{out, out + size};
    // An entry that does not fit whole is not written; the zeros after the
    // last one end the list.
    uint8_t* end_of_list = out;
    // Run after each entry: if every byte fitted, the list's end moves past it; otherwise the
    // partial entry is wiped back to zeros and writing stops, so smaller later entries are not
    // tried.
    const auto close = [&] {
        if (w.fits) {
            end_of_list = w.at;
            return true;
        }
        std::memset(end_of_list, 0, static_cast<size_t>(out + size - end_of_list));
        return false;
    };
    const CensusSums census = CensusSums::of(census_stats());
    if (!census.none()) {
        w.byte(CENSUS_ENTRY);
        for (int32_t v : census.values)
            w.number(v);
        if (!close())
            return false;
    }
    // Months from `month` on, players in turn: the order place_of enforces on reading, so a
    // cut-short list keeps the soonest-booked buckets.
    for (int m = 0; m < COMPUTER_BUCKET_MONTHS; ++m)
        for (int p = 0; p < MAX_PLAYERS; ++p) {
            const int bucket_month = (month + m) % COMPUTER_BUCKET_MONTHS;
            const ComputerBucket* b = computer_bucket(p, bucket_month);
            if (!b || is_empty(*b))
                continue;
            write_bucket(w, p, bucket_month, *b);
            if (!close())
                return false;
        }
    return true;
}

bool read_carried_list(const uint8_t* in, size_t size, int month)
{
    // The live buckets are overwritten in one copy from bucket (0, 0) on, at the staging vector's
    // index player × months + month.
    ComputerBucket* first = computer_bucket(0, 0);
    if (!first)
        return false;
    // Everything is parsed into copies first, so any rejection leaves the live buckets and census
    // untouched.
    std::vector<ComputerBucket> buckets(ALL_BUCKETS);
    CensusSums census{};
    ListReader r{in, in + size};
    // Each entry must come at its place: the census first, then the
    // buckets in the list's order.
    int next = -1;
    while (r.at < r.end && *r.at != 0) {
        const uint8_t head = r.byte();
        // The census entry is taken only while nothing has been read (next < 0); a second 0xC0
        // falls through and fails the kind test below.
        if (head == CENSUS_ENTRY && next < 0) {
            for (int32_t& v : census.values)
                v = r.number();
            if (!r.good || census.none() || !census.fit())
                return false;
            next = 0;
            continue;
        }
        const int p = head >> 4 & 3;
        const int m = head & 0x0F;
        // A place below `next` means a bucket out of order or a repeat, since `next` is set one
        // past each place read.
        if ((head & ENTRY_KIND) != BUCKET_ENTRY || m >= COMPUTER_BUCKET_MONTHS || place_of(p, m, month) < next)
            return false;
        next = place_of(p, m, month) + 1;
        if (!read_bucket(r, buckets[static_cast<size_t>(p * COMPUTER_BUCKET_MONTHS + m)]))
            return false;
    }
    // After the ending 0, every remaining byte must be 0, as the writer's fill leaves them.
    for (; r.at < r.end; ++r.at)
        if (*r.at != 0)
            return false;
    std::memcpy(first, buckets.data(), ALL_BUCKETS * sizeof(ComputerBucket));
    // Only the carried sums survive; the census's other fields stay zero until the next census
    // pass.
    census_stats_reset();
    census.put(census_stats());
    return true;
}
