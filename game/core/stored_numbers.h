// Typed names for numbered kinds that records keep as plain bytes. A room's
// kind, a thing's object or staff kind and a transaction's category are
// stored as numbers (the saved and sent records are byte for byte), and the
// rules name them through an enum class, so a kind of one sort cannot be
// passed where another is meant. Opting an enum in lets a stored number
// compare with its names directly:
//
//     enum class RoomKind : uint8_t { WARD = 9 };
//     template <> inline constexpr bool stored_as_number<RoomKind> = true;
//
//     if (room.kind == RoomKind::WARD)           // a uint8_t field
//         head = list_head(p, LIST_FIRST_ROOM + number_of(RoomKind::WARD));
#pragma once
#include <type_traits>

template <class E> inline constexpr bool stored_as_number = false;

template <class E>
concept StoredAsNumber = std::is_enum_v<E> && stored_as_number<E>;

// The name's number.
template <StoredAsNumber E> constexpr int number_of(E e) { return static_cast<int>(e); }

// A stored number against a name (the reversed and != forms follow). The
// constraint is a substitution failure in the template's head, so that no
// compiler forms the operator for a plain number before it checks it.
template <class E, std::enable_if_t<StoredAsNumber<E>, int> = 0>
constexpr bool operator==(int n, E e)
{
    return n == number_of(e);
}
