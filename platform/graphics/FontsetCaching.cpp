/*
 * Registers, at run time, a subclass of the type that cairo's FreeType font map has, and overrides
 * its load_fontset and load_font. A per-map Table is attached as object data and maps a context,
 * language and font description to the fontset Pango returned. Lookups check that table first; a
 * miss asks the parent class and records the result. Fonts and new fontsets pass through the
 * face-keeping helpers. The table is deleted in dispose, and newFontsetCachingFontMap falls back
 * to a plain map when the type cannot be subclassed.
 */
#include "platform/graphics/FontsetCaching.h"

#include <pango/pangocairo.h>

#include <cstddef>
#include <string_view>
#include <unordered_map>

#include "platform/foundation/Log.h"
#include "platform/graphics/FontFaceKeeping.h"

namespace graphics {
namespace {

// More than a book's fonts, sizes and languages; a full table starts over.
constexpr std::size_t kMostFontsets = 512;

struct Key {
    PangoContext* context;
    PangoLanguage* language;  // interned by Pango
    // In stored keys this is the table's own copy, freed in clear(). In a lookup probe it is the
    // caller's description, borrowed.
    PangoFontDescription* description;
};

std::string_view text(const char* s) {
    return s ? std::string_view(s) : std::string_view();
}

// Pango's own hash and comparison of descriptions fold the family's case a
// character at a time, which costs more than the look-up saves; these are
// exact (a family spelt in another case is another entry, and Pango gives
// both the same fontset).
struct KeyHash {
    std::size_t operator()(const Key& key) const {
        const PangoFontDescription* d = key.description;
        // Hashes a subset of the fields that KeyEqual compares, so keys that compare equal always
        // hash equal.
        std::size_t hash =
            std::hash<std::string_view>{}(text(pango_font_description_get_family(d)));
        hash = hash * 31 + static_cast<std::size_t>(pango_font_description_get_size(d));
        hash = hash * 31 + static_cast<std::size_t>(pango_font_description_get_weight(d));
        hash = hash * 31 + static_cast<std::size_t>(pango_font_description_get_style(d));
        hash = hash * 31 + std::hash<const void*>{}(key.context);
        return hash * 31 + std::hash<const void*>{}(key.language);
    }
};

struct KeyEqual {
    bool operator()(const Key& a, const Key& b) const {
        const PangoFontDescription* x = a.description;
        const PangoFontDescription* y = b.description;
        // The cheap pointer comparisons come first; the family and variation strings are compared
        // byte for byte, last.
        return a.context == b.context && a.language == b.language &&
               pango_font_description_get_set_fields(x) ==
                   pango_font_description_get_set_fields(y) &&
               pango_font_description_get_size(x) == pango_font_description_get_size(y) &&
               pango_font_description_get_size_is_absolute(x) ==
                   pango_font_description_get_size_is_absolute(y) &&
               pango_font_description_get_weight(x) == pango_font_description_get_weight(y) &&
               pango_font_description_get_style(x) == pango_font_description_get_style(y) &&
               pango_font_description_get_variant(x) == pango_font_description_get_variant(y) &&
               pango_font_description_get_stretch(x) == pango_font_description_get_stretch(y) &&
               pango_font_description_get_gravity(x) == pango_font_description_get_gravity(y) &&
               text(pango_font_description_get_family(x)) ==
                   text(pango_font_description_get_family(y)) &&
               text(pango_font_description_get_variations(x)) ==
                   text(pango_font_description_get_variations(y));
    }
};

class Table {
  public:
    ~Table() { clear(); }

    PangoFontset* find(PangoContext* context, PangoLanguage* language,
                       const PangoFontDescription* description) {
        // The const_cast only fits the borrowed description into Key; find never modifies or frees
        // it.
        Key probe{context, language, const_cast<PangoFontDescription*>(description)};
        auto found = entries_.find(probe);
        // A borrowed pointer; the caller adds its own reference.
        return found == entries_.end() ? nullptr : found->second;
    }

    void insert(PangoContext* context, PangoLanguage* language,
                const PangoFontDescription* description, PangoFontset* fontset) {
        if (entries_.size() >= kMostFontsets) clear();
        // The context is only compared: a context that goes away leaves an
        // entry nothing finds again until the table starts over.
        Key key{context, language, pango_font_description_copy(description)};
        // The table holds its own reference, released in clear(), separate from the one the caller
        // returns to Pango.
        entries_.emplace(key, PANGO_FONTSET(g_object_ref(fontset)));
    }

    std::size_t size() const { return entries_.size(); }

  private:
    void clear() {
        for (auto& [key, fontset] : entries_) {
            pango_font_description_free(key.description);
            g_object_unref(fontset);
        }
        entries_.clear();
    }

    std::unordered_map<Key, PangoFontset*, KeyHash, KeyEqual> entries_;
};

GQuark tableQuark() {
    // Made once, on first use, and shared by every map of this type to attach and find its table.
    static GQuark quark = g_quark_from_static_string("zt-fontset-table");
    return quark;
}

Table* tableOf(PangoFontMap* map) {
    return static_cast<Table*>(g_object_get_qdata(G_OBJECT(map), tableQuark()));
}

// Set in classInit; only one subclass is ever registered, so a single pair of pointers is enough.
PangoFontMapClass* parentClass = nullptr;
GObjectClass* parentObjectClass = nullptr;

PangoFontset* loadFontset(PangoFontMap* map, PangoContext* context,
                          const PangoFontDescription* description, PangoLanguage* language) {
    Table* table = tableOf(map);
    // Null for a map that carries no table, such as one whose table dispose has already taken;
    // lookups then go straight to Pango.
    if (table) {
        if (PangoFontset* known = table->find(context, language, description))
            return PANGO_FONTSET(g_object_ref(known));
    }
    PangoFontset* fontset = fontsetKeepingFaces(
        parentClass->load_fontset(map, context, description, language));
    // A failed load is not recorded, so the same request is tried again next time.
    if (fontset && table) table->insert(context, language, description, fontset);
    return fontset;
}

PangoFont* loadFont(PangoFontMap* map, PangoContext* context,
                    const PangoFontDescription* description) {
    PangoFont* font = parentClass->load_font(map, context, description);
    keepFontFace(font);
    return font;
}

// The fontsets go while the font map they came from is whole.
void dispose(GObject* object) {
    // Stealing the data before deleting means a second dispose finds nothing and deletes null.
    // Releasing the fontsets before the parent's dispose keeps the map whole while they go.
    delete static_cast<Table*>(g_object_steal_qdata(object, tableQuark()));
    parentObjectClass->dispose(object);
}

void classInit(gpointer klass, gpointer) {
    parentClass = PANGO_FONT_MAP_CLASS(g_type_class_peek_parent(klass));
    parentObjectClass = G_OBJECT_CLASS(g_type_class_peek_parent(klass));
    PANGO_FONT_MAP_CLASS(klass)->load_fontset = loadFontset;
    PANGO_FONT_MAP_CLASS(klass)->load_font = loadFont;
    G_OBJECT_CLASS(klass)->dispose = dispose;
}

PangoFontMap* plainFontMap() {
    return pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
}

// A subclass of the type cairo's FreeType font map has, which Pango does
// not export; none (0) where that type cannot be subclassed, which the log
// says once.
GType cachingType() {
    // The static initialiser runs once, even with concurrent callers, so the type is registered at
    // most once under its fixed name.
    static GType type = [] {
        // A throwaway plain map is made only to learn its concrete runtime type.
        PangoFontMap* plain = plainFontMap();
        if (!plain) return GType(0);
        GType parent = G_OBJECT_TYPE(plain);
        g_object_unref(plain);
        GTypeQuery query;
        g_type_query(parent, &query);
        GType registered = 0;
        if (query.type != 0 && !G_TYPE_IS_FINAL(parent) &&
            g_type_is_a(parent, PANGO_TYPE_FONT_MAP) && query.class_size <= G_MAXUINT16 &&
            query.instance_size <= G_MAXUINT16) {
            GTypeInfo info{};
            info.class_size = static_cast<guint16>(query.class_size);
            info.class_init = classInit;
            // The same sizes as the parent, so the subclass adds no fields; per-map state lives in
            // object data instead.
            info.instance_size = static_cast<guint16>(query.instance_size);
            registered =
                g_type_register_static(parent, "ZtFontsetCachingFontMap", &info, GTypeFlags(0));
        }
        if (!registered) {
            foundation::logWarning(
                "pango: %s cannot be subclassed; fontsets are looked up by "
                "Pango alone",
                g_type_name(parent));
        }
        // Zero makes newFontsetCachingFontMap and cachesFontsets fall back to plain maps.
        return registered;
    }();
    return type;
}

}  // namespace

bool cachesFontsets() {
    return cachingType() != 0;
}

PangoFontMap* newFontsetCachingFontMap() {
    const GType type = cachingType();
    if (!type) return plainFontMap();
    auto* map = PANGO_FONT_MAP(g_object_new(type, nullptr));
    // Every map of the subclass gets its table here, once, before anyone can use it.
    g_object_set_qdata(G_OBJECT(map), tableQuark(), new Table);
    return map;
}

unsigned cachedFontsetCount(PangoFontMap* map) {
    Table* table = tableOf(map);
    // Plain maps carry no table and so report 0.
    return table ? static_cast<unsigned>(table->size()) : 0;
}

}  // namespace graphics
