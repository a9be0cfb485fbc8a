/*
 * Assembles the staff and patient script sources of a data set and writes each compiled file,
 * throwing with the source's name at the first one that fails.
 */
#include "tools/datakit/script_set.h"

#include <stdexcept>

#include "tools/datakit/script_assembler.h"

namespace datakit {

void write_action_scripts(const DataSet& set)
{
    const struct {
        const char* source;
        ScriptKind kind;
        const char* file;
    } scripts[] = {
        {"scripts/staff.txt", ScriptKind::staff, "data/s_comp.lex"},
        {"scripts/patient.txt", ScriptKind::patient, "data/p_comp.lex"},
    };
    for (const auto& s : scripts) {
        std::string why;
        const auto bytes = assemble_script(set.source_text(s.source), s.kind, &why);
        if (!bytes)
            throw std::runtime_error(std::string(s.source) + ": " + why);
        set.write(s.file, *bytes);
    }
}

} // namespace datakit
