/*
 * Writes each styled string as plain lines: a header with its length and its byte count, the
 * characters themselves, then one line per run with its character and byte ranges, font, color,
 * underline, baseline shift and language, plus any link, attachment and paragraph style. Doubles
 * print with 17 significant digits, so any change in one shows. Shared objects get numbers from
 * idOf, whose map add clears for each string.
 */
#include "bench/StyledTextDump.h"

#include <cstdio>

#include "platform/text/TextTable.h"

namespace {

// With 17 significant digits, two different doubles never print alike; 0.1, for example, prints as
// 0.10000000000000001.
std::string number(double value) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

// A missing color prints "-", which no set color can match, since a set color always prints four
// comma-separated components.
std::string color(const std::optional<graphics::Color>& c) {
    if (!c) return "-";
    return number(c->r) + "," + number(c->g) + "," + number(c->b) + "," + number(c->a);
}

}  // namespace

// Only a match at the very start of the path counts: with home "/tmp/h", "/tmp/h/a.png" becomes
// "~/a.png". An empty home leaves every path unchanged.
std::string StyledTextDump::relative(const std::string& path) const {
    if (!home_.empty() && path.rfind(home_, 0) == 0) return "~" + path.substr(home_.size());
    return path;
}

// A null pointer is always 0. A new address gets the map's size plus one, so numbers start at 1,
// and try_emplace keeps the number an address already has.
std::size_t StyledTextDump::idOf(const void* object) {
    if (!object) return 0;
    return ids_.try_emplace(object, ids_.size() + 1).first->second;
}

void StyledTextDump::add(const text::AttributedString& string, std::string& out) {
    // Numbers by address hold within one string only: it keeps its objects
    // alive, while the next one may be given their addresses again.
    ids_.clear();
    out += "text " + std::to_string(string.length()) + " " +
           std::to_string(string.string().size()) + "\n" + string.string() + "\nruns " +
           std::to_string(string.runs().size()) + "\n";
    for (const auto& run : string.runs()) {
        const text::TextAttributes& a = run.attributes;
        out += std::to_string(run.range.location) + "+" + std::to_string(run.range.length) + " @" +
               std::to_string(run.byteStart) + "+" + std::to_string(run.byteLength) + " font " +
               a.font.family + "/" + number(a.font.pointSize) + (a.font.bold ? "/b" : "") +
               (a.font.italic ? "/i" : "") + " color " + color(a.color) +
               (a.underline ? " underline" : "") + " shift " + number(a.baselineOffset) + " lang " +
               a.language;
        if (a.link) out += " link " + a.link->address + " " + a.link->identifier;
        if (const auto& at = a.attachment) {
            out += " attachment " + std::to_string(static_cast<int>(at->kind)) + " " + at->source +
                   " " + relative(at->filePath) + " " +
                   std::to_string(at->data ? at->data->size() : 0) + " " +
                   number(at->originalSize.width) + "x" + number(at->originalSize.height) + " " +
                   number(at->displaySize.width) + "x" + number(at->displaySize.height) + " " +
                   at->hyperLink;
        }
        if (const auto& p = a.paragraphStyle) {
            // The paragraph style's fields print in a fixed order, so a change in any one of them
            // moves only its own token.
            out += " paragraph #" + std::to_string(idOf(p.get())) + " " +
                   std::to_string(static_cast<int>(p->alignment)) + " " +
                   number(p->firstLineHeadIndent) + " " + number(p->headIndent) + " " +
                   number(p->tailIndent) + " " + number(p->paragraphSpacingBefore) + " " +
                   number(p->paragraphSpacing) + " " + number(p->lineHeight) + " " +
                   number(p->defaultTabInterval) + " tabs";
            for (double stop : p->tabStops) out += " " + number(stop);
            out += " blocks";
            for (const auto& block : p->textBlocks)
                out +=
                    " #" + std::to_string(idOf(block.get())) + "=" + color(block->backgroundColor);
            out += p->keepWithNext ? " keep-with-next" : "";
            // A paragraph with no keep-together group prints "#0", because idOf maps null to 0.
            out += " together #" + std::to_string(idOf(p->keepTogether.get()));
            if (const auto& t = p->table) {
                out += " table #" + std::to_string(idOf(t.get())) + " row " +
                       std::to_string(p->tableRow) + " of " + std::to_string(t->rows.size()) +
                       (t->borders ? " borders" : "") + (t->holdsAttachment ? " pictures" : "") +
                       " " + number(t->cellPadding) + " " + std::to_string(t->start) + "-" +
                       std::to_string(t->end) + " cells";
                for (const auto& row : t->rows) {
                    out += " [";
                    // Each row's cell alignments print as digits with no separators between them,
                    // for example "[012]".
                    for (auto align : row.cells) out += std::to_string(static_cast<int>(align));
                    out += "]";
                }
            }
        }
        out += "\n";
    }
}
