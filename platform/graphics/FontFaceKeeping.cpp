#include "platform/graphics/FontFaceKeeping.h"

#include <cairo-ft.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-font.h>

#include <mutex>
#include <set>
#include <string>
#include <string_view>

namespace graphics {
namespace {

// Held while a face is kept: cairo opens the file (and may close an idle
// one) only in here, where no other face is idle.
std::mutex keptMutex;

GQuark keptQuark() {
    static const GQuark quark = g_quark_from_static_string("zt-face-kept");
    return quark;
}

// A fontset that hands out another's fonts with their faces kept. The
// metrics of the whole fontset are worked out by Pango's own code for any
// fontset, from the fonts this hands out.
struct KeepingFontset {
    PangoFontset parent;
    PangoFontset* fonts;
};

struct KeepingFontsetClass {
    PangoFontsetClass parent;
};

GObjectClass* fontsetParentClass = nullptr;

KeepingFontset* keeping(PangoFontset* fontset) {
    return reinterpret_cast<KeepingFontset*>(fontset);
}

PangoFont* keptFontAt(PangoFontset* fontset, guint character) {
    PangoFont* font = pango_fontset_get_font(keeping(fontset)->fonts, character);
    if (font) keepFontFace(font);
    return font;
}

PangoLanguage* fontsetLanguage(PangoFontset* fontset) {
    PangoFontset* fonts = keeping(fontset)->fonts;
    auto* own = PANGO_FONTSET_GET_CLASS(fonts);
    return own->get_language ? own->get_language(fonts) : nullptr;
}

struct Foreach {
    PangoFontset* fontset;
    PangoFontsetForeachFunc func;
    gpointer data;
};

void forEachKeptFont(PangoFontset* fontset, PangoFontsetForeachFunc func, gpointer data) {
    Foreach each{fontset, func, data};
    pango_fontset_foreach(
        keeping(fontset)->fonts,
        [](PangoFontset*, PangoFont* font, gpointer data) -> gboolean {
            auto* each = static_cast<Foreach*>(data);
            if (font) keepFontFace(font);
            return each->func(each->fontset, font, each->data);
        },
        &each);
}

void finalizeKeepingFontset(GObject* object) {
    g_object_unref(keeping(PANGO_FONTSET(object))->fonts);
    fontsetParentClass->finalize(object);
}

void keepingFontsetClassInit(gpointer klass, gpointer) {
    fontsetParentClass = G_OBJECT_CLASS(g_type_class_peek_parent(klass));
    G_OBJECT_CLASS(klass)->finalize = finalizeKeepingFontset;
    auto* fontset = static_cast<PangoFontsetClass*>(klass);
    fontset->get_font = keptFontAt;
    fontset->get_language = fontsetLanguage;
    fontset->foreach = forEachKeptFont;
}

GType keepingFontsetType() {
    static const GType type = [] {
        GTypeInfo info{};
        info.class_size = sizeof(KeepingFontsetClass);
        info.class_init = keepingFontsetClassInit;
        info.instance_size = sizeof(KeepingFontset);
        return g_type_register_static(PANGO_TYPE_FONTSET, "ZtFaceKeepingFontset", &info,
                                      GTypeFlags(0));
    }();
    return type;
}

std::set<std::string>& keptFiles() {
    static auto* files = new std::set<std::string>;  // for the life of the process
    return *files;
}

// Locks the face of the font file once and never unlocks it, by a
// reference to the scaled font that lives as long: the face is never idle.
// A file is locked through the first of its fonts only, as cairo shares
// one face among them. Called with keptMutex held; takes the reference to
// `scaled`.
void keepLocked(cairo_scaled_font_t* scaled, std::string key) {
    if (!scaled) return;
    if (keptFiles().count(key) || cairo_scaled_font_status(scaled) != CAIRO_STATUS_SUCCESS ||
        cairo_scaled_font_get_type(scaled) != CAIRO_FONT_TYPE_FT ||
        !cairo_ft_scaled_font_lock_face(scaled)) {
        cairo_scaled_font_destroy(scaled);
        return;
    }
    keptFiles().insert(std::move(key));
}

std::string fileKey(std::string_view file, int index) {
    return std::string(file) + "#" + std::to_string(index);
}

}  // namespace

void keepFontFace(PangoFont* font) {
    if (!font || g_object_get_qdata(G_OBJECT(font), keptQuark())) return;
    if (PANGO_IS_CAIRO_FONT(font) && PANGO_IS_FC_FONT(font)) {
        FcPattern* pattern = pango_fc_font_get_pattern(PANGO_FC_FONT(font));
        FcChar8* file = nullptr;
        int index = 0;
        if (pattern && FcPatternGetString(pattern, FC_FILE, 0, &file) == FcResultMatch) {
            FcPatternGetInteger(pattern, FC_INDEX, 0, &index);
            const std::string key = fileKey(reinterpret_cast<const char*>(file), index);
            std::lock_guard lock(keptMutex);
            if (!keptFiles().count(key)) {
                // Made here if the font has none yet: cairo opens the file now.
                cairo_scaled_font_t* scaled =
                    pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(font));
                if (scaled) keepLocked(cairo_scaled_font_reference(scaled), key);
            }
        }
    }
    g_object_set_qdata(G_OBJECT(font), keptQuark(), GINT_TO_POINTER(1));
}

void keepFontFace(cairo_font_face_t* face, std::string_view file, int index) {
    if (!face || cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS ||
        cairo_font_face_get_type(face) != CAIRO_FONT_TYPE_FT)
        return;
    cairo_matrix_t size;
    cairo_matrix_init_scale(&size, 16, 16);
    cairo_matrix_t identity;
    cairo_matrix_init_identity(&identity);
    cairo_font_options_t* options = cairo_font_options_create();
    const std::string key = fileKey(file, index);
    {
        std::lock_guard lock(keptMutex);
        if (!keptFiles().count(key))
            keepLocked(cairo_scaled_font_create(face, &size, &identity, options), key);
    }
    cairo_font_options_destroy(options);
}

PangoFontset* fontsetKeepingFaces(PangoFontset* fontset) {
    if (!fontset) return nullptr;
    auto* wrapper = static_cast<KeepingFontset*>(g_object_new(keepingFontsetType(), nullptr));
    wrapper->fonts = fontset;
    return PANGO_FONTSET(wrapper);
}

std::size_t keptFontFaces() {
    std::lock_guard lock(keptMutex);
    return keptFiles().size();
}

}  // namespace graphics
