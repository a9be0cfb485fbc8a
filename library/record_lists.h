// Records of a fixed table kept in two lists linked through their `next`
// field: the free records, and the used ones with the most recent first.
// The library's memory pool and the upgrade installer's allocator keep
// their blocks' records so.
#pragma once

// Clears the records and links them all into the free list in table order;
// the used list is empty.
template <typename Record>
void link_free_records(Record* records, int count, Record*& free_head, Record*& used_head)
{
    for (int i = 0; i < count; ++i) {
        records[i] = Record{};
        records[i].next = i + 1 < count ? &records[i + 1] : nullptr;
    }
    free_head = count > 0 ? &records[0] : nullptr;
    used_head = nullptr;
}

// Moves the first free record to the front of the used list and returns it;
// null when no record is free.
template <typename Record>
Record* take_free_record(Record*& free_head, Record*& used_head)
{
    Record* r = free_head;
    if (!r)
        return nullptr;
    free_head = r->next;
    r->next = used_head;
    used_head = r;
    return r;
}

// The link that points at the used record of `address`; null when no used
// record has it.
template <typename Record>
Record** find_used_record(Record*& used_head, const void* address)
{
    Record** link = &used_head;
    while (*link && (*link)->address != address)
        link = &(*link)->next;
    return *link ? link : nullptr;
}

// Unlinks the used record `*link` points at, clears it and puts it at the
// front of the free list.
template <typename Record>
void return_used_record(Record** link, Record*& free_head)
{
    Record* r = *link;
    *link = r->next;
    *r = Record{};
    r->next = free_head;
    free_head = r;
}
