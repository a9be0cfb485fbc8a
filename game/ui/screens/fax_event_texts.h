// The fax texts and answers of the events: the emergency's offer and
// result, the epidemic and the inspector's verdict, the visitor's
// invitation and verdict. Each text builder writes its message from the
// message's texts into `out`; each answer callback takes the answer
// button's index.
#pragma once
#include <cstddef>

struct FaxTexts;

void emergency_fax_text(const FaxTexts& texts, int player, char* out, size_t size);
void emergency_result_text(const FaxTexts& texts, int player, char* out, size_t size);
void epidemic_fax_text(const FaxTexts& texts, char* out, size_t size);
void inspector_verdict_text(const FaxTexts& texts, int player, char* out, size_t size);
void vip_invitation_text(const FaxTexts& texts, int vip_kind, char* out, size_t size);
void vip_result_text(const FaxTexts& texts, int player, char* out, size_t size);

void emergency_fax_choice(int index);
void emergency_result_choice(int index);
void epidemic_fax_choice(int index);
void epidemic_result_choice(int index);
void vip_invitation_choice(int index);
void vip_result_choice(int index);
