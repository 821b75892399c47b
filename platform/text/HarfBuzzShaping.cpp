/*
 * Shapes one left-to-right run directly with HarfBuzz into Pango's glyph form. It returns false
 * wherever Pango's shaper would do more or differently, and the caller then shapes through Pango.
 * The paragraph around the run is passed as context, so shaping at the run's edges sees its
 * neighbours. One thread-local buffer is used for every call and emptied before each return that
 * follows shaping.
 */
#include "platform/text/HarfBuzzShaping.h"

#include <hb-ot.h>
#include <hb.h>

#include <memory>

namespace text {

namespace {

// An attribute that makes Pango's shaper do more than shape the text.
bool changesShaping(const PangoAnalysis& analysis) {
    // Any one of these four attribute types among the extra attributes is enough to decline.
    for (GSList* l = analysis.extra_attrs; l; l = l->next) {
        switch (static_cast<const PangoAttribute*>(l->data)->klass->type) {
            case PANGO_ATTR_SHOW:
            case PANGO_ATTR_TEXT_TRANSFORM:
            case PANGO_ATTR_FONT_FEATURES:
            case PANGO_ATTR_LETTER_SPACING:
                return true;
            default:
                break;
        }
    }
    return false;
}

// As Pango marks a glyph drawn in colour.
bool hasColour(hb_font_t* font, hb_face_t* face, hb_codepoint_t glyph) {
    // Checks colour layers, then PNG, then SVG; the first that has data for this glyph answers
    // true.
    if (hb_ot_color_glyph_get_layers(face, glyph, 0, nullptr, nullptr) > 0) return true;
    if (hb_ot_color_has_png(face)) {
        hb_blob_t* blob = hb_ot_color_glyph_reference_png(font, glyph);
        const unsigned length = hb_blob_get_length(blob);
        hb_blob_destroy(blob);
        if (length > 0) return true;
    }
    if (hb_ot_color_has_svg(face)) {
        hb_blob_t* blob = hb_ot_color_glyph_reference_svg(face, glyph);
        const unsigned length = hb_blob_get_length(blob);
        hb_blob_destroy(blob);
        if (length > 0) return true;
    }
    return false;
}

// One buffer a thread, emptied after each run.
hb_buffer_t* threadBuffer() {
    struct Destroy {
        void operator()(hb_buffer_t* buffer) const { hb_buffer_destroy(buffer); }
    };
    // Created on the thread's first call and destroyed when the thread ends.
    thread_local std::unique_ptr<hb_buffer_t, Destroy> buffer(hb_buffer_create());
    return buffer.get();
}

}  // namespace

bool shapeWithHarfBuzz(std::string_view run, std::string_view paragraph,
                       const PangoAnalysis& analysis, std::vector<PangoGlyphInfo>& glyphs,
                       std::vector<int>& clusters) {
    glyphs.clear();
    clusters.clear();
    // Declines when there is no font or the run is empty. It also declines on an odd level
    // (right-to-left), on any gravity but south, when a hyphen must be added, or on an attribute
    // changesShaping finds.
    if (!analysis.font || run.empty() || (analysis.level & 1) != 0 ||
        analysis.gravity != PANGO_GRAVITY_SOUTH ||
        (analysis.flags & PANGO_ANALYSIS_FLAG_NEED_HYPHEN) != 0 || changesShaping(analysis))
        return false;
    hb_font_t* font = pango_font_get_hb_font(analysis.font);
    if (!font) return false;
    // Takes at most 32 of the font's features; any beyond that are not passed to hb_shape.
    hb_feature_t features[32];
    guint featureCount = 0;
    pango_font_get_features(analysis.font, features, G_N_ELEMENTS(features), &featureCount);

    hb_buffer_t* buffer = threadBuffer();
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, static_cast<hb_script_t>(g_unicode_script_to_iso15924(
                                     static_cast<GUnicodeScript>(analysis.script))));
    hb_buffer_set_language(
        buffer, hb_language_from_string(pango_language_to_string(analysis.language), -1));
    // With this level, cluster values stay in character order and mark byte positions, so cluster
    // minus offset is a byte index into the run.
    hb_buffer_set_cluster_level(buffer, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
    hb_buffer_set_flags(buffer,
                        static_cast<hb_buffer_flags_t>(HB_BUFFER_FLAG_BOT | HB_BUFFER_FLAG_EOT));
    hb_buffer_set_invisible_glyph(buffer, PANGO_GLYPH_EMPTY);
    // The run must be a view into the paragraph's own storage. For example, with paragraph "ab漢c"
    // and run "漢", offset is 2 and length is 3.
    const auto offset = static_cast<unsigned>(run.data() - paragraph.data());
    const auto length = static_cast<int>(run.size());
    // The first and last adds have item length 0, so they only give the text before and after the
    // run as context; only the middle add puts the run's characters in the buffer.
    hb_buffer_add_utf8(buffer, paragraph.data(), static_cast<int>(offset), offset, 0);
    hb_buffer_add_utf8(buffer, paragraph.data(), static_cast<int>(offset) + length, offset, length);
    hb_buffer_add_utf8(buffer, paragraph.data(), static_cast<int>(paragraph.size()),
                       offset + static_cast<unsigned>(length), 0);
    hb_shape(font, buffer, features, featureCount);

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, nullptr);
    // Pango's shaper gives a character the font lacks a glyph of its own
    // making, which only it measures.
    bool missing = count == 0;
    // Glyph 0 is the font's missing glyph. One such glyph, or no glyphs at all, hands the whole
    // run back to Pango.
    for (unsigned g = 0; g < count && !missing; ++g) missing = infos[g].codepoint == 0;
    if (missing) {
        hb_buffer_clear_contents(buffer);
        return false;
    }
    hb_face_t* face = hb_font_get_face(font);
    // Checked once per face, so per-glyph hasColour lookups happen only for fonts that have some
    // colour table.
    const bool colour =
        hb_ot_color_has_layers(face) || hb_ot_color_has_png(face) || hb_ot_color_has_svg(face);
    glyphs.resize(count);
    clusters.resize(count);
    int last = -1;
    for (unsigned g = 0; g < count; ++g) {
        PangoGlyphInfo& glyph = glyphs[g];
        glyph.glyph = infos[g].codepoint;
        // Makes cluster values run-relative. For example, with offset 2 a cluster of 5 becomes 3.
        clusters[g] = static_cast<int>(infos[g].cluster - offset);
        // A glyph starts a cluster when its value differs from the previous glyph's. The first
        // glyph always does, since last starts at -1.
        glyph.attr.is_cluster_start = clusters[g] != last;
        glyph.attr.is_color = colour && hasColour(font, face, infos[g].codepoint);
        last = clusters[g];
        glyph.geometry.width = positions[g].x_advance;
        glyph.geometry.x_offset = positions[g].x_offset;
        // HarfBuzz's y offset grows upward and Pango's grows downward, hence the sign change.
        glyph.geometry.y_offset = -positions[g].y_offset;
        // As Pango turns a glyph with a negative advance.
        if (glyph.geometry.width < 0) {
            glyph.geometry.width = -glyph.geometry.width;
            // For example, an advance of -500 becomes width 500, and x_offset rises by 500.
            glyph.geometry.x_offset += glyph.geometry.width;
        }
    }
    hb_buffer_clear_contents(buffer);
    return true;
}

}  // namespace text
