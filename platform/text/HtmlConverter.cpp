#include "platform/text/HtmlConverter.h"

#include <glib.h>
#include <libxml/HTMLparser.h>
#include <libxml/SAX2.h>
#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "platform/foundation/Files.h"
#include "platform/text/DefaultStyleSheet.h"
#include "platform/text/TextLanguage.h"

namespace text {

namespace {

// Whether the attribute is called `name`, its prefix included ("xml:lang"):
// the HTML parser keeps a prefix in the name, the XML parser apart.
bool named(xmlAttr* attribute, const char* name) {
    const auto* own = reinterpret_cast<const char*>(attribute->name);
    if (attribute->ns && attribute->ns->prefix) {
        const auto* prefix = reinterpret_cast<const char*>(attribute->ns->prefix);
        const std::size_t length = std::strlen(prefix);
        return std::strncmp(name, prefix, length) == 0 && name[length] == ':' &&
               std::strcmp(name + length + 1, own) == 0;
    }
    return std::strcmp(own, name) == 0;
}

std::string_view attribute(xmlNode* node, const char* name) {
    for (xmlAttr* a = node->properties; a; a = a->next) {
        if (named(a, name) && a->children && a->children->content)
            return reinterpret_cast<const char*>(a->children->content);
    }
    return {};
}

// A size attribute ("120", "120px"); percentages and junk give nothing.
std::optional<double> sizeAttribute(xmlNode* node, const char* name) {
    std::string value(attribute(node, name));
    if (value.empty()) return std::nullopt;
    char* end = nullptr;
    double v = std::strtod(value.c_str(), &end);
    if (end == value.c_str() || v <= 0) return std::nullopt;
    std::string_view unit(end);
    if (!unit.empty() && unit != "px") return std::nullopt;
    return v;
}

// Whether the markup may have a style element: some "<style" in any case.
// Most chapters have none, and looking at the bytes is quicker than walking
// the whole tree for them.
bool mentionsStyleTag(std::string_view html) {
    constexpr std::string_view kName = "style";
    for (std::size_t pos = html.find('<'); pos != std::string_view::npos;
         pos = html.find('<', pos + 1)) {
        std::string_view name = html.substr(pos + 1, kName.size());
        if (name.size() == kName.size() &&
            std::equal(name.begin(), name.end(), kName.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == b;
            }))
            return true;
    }
    return false;
}

bool hasUppercase(const xmlChar* name) {
    for (; *name; ++name)
        if (*name >= 'A' && *name <= 'Z') return true;
    return false;
}

bool isBlank(const xmlChar* text) {
    for (; text && *text; ++text)
        if (*text != ' ' && *text != '\t' && *text != '\n') return false;
    return true;
}

// Elements a start tag of the same name closes in HTML (and some that may:
// reading such a document as HTML costs only time).
bool closesItsOwnName(std::string_view name) {
    for (std::string_view own :
         {"p",  "li",   "dt",    "dd",    "option", "optgroup", "tr",    "td",      "th",
          "a",  "form", "tbody", "thead", "tfoot",  "colgroup", "col",   "caption", "h1",
          "h2", "h3",   "h4",    "h5",    "h6",     "select",   "button"}) {
        if (name == own) return true;
    }
    return false;
}

// Whether an HTML start tag of the child would close the element.
bool closedByStartOf(xmlDoc* doc, xmlNode* element, xmlNode* child) {
    if (xmlStrEqual(element->name, child->name))
        return closesItsOwnName(reinterpret_cast<const char*>(element->name));
    // libxml2's table, asked of the child's tag alone (not its content).
    xmlNode tag{};
    tag.type = XML_ELEMENT_NODE;
    tag.name = child->name;
    return htmlAutoCloseTag(doc, element->name, &tag) != 0;
}

// Whether the HTML parser would build the same tree from the document as
// the XML parser has: names as HTML gives them (in lower case; HTML drops
// an element's prefix as XML does), the head and body where HTML puts them,
// and no element that an HTML start tag of its child would close (a
// paragraph holding a list, say).
bool sameTreeAsHtml(xmlDoc* doc, xmlNode* root) {
    if (!root || root->type != XML_ELEMENT_NODE ||
        std::strcmp(reinterpret_cast<const char*>(root->name), "html") != 0)
        return false;
    std::vector<xmlNode*> elements{root};
    while (!elements.empty()) {
        xmlNode* element = elements.back();
        elements.pop_back();
        if (hasUppercase(element->name)) return false;
        for (xmlAttr* a = element->properties; a; a = a->next)
            if (hasUppercase(a->name)) return false;
        const auto* name = reinterpret_cast<const char*>(element->name);
        // Text in the html or head element starts a body in HTML.
        const bool holdsNoText = element == root || std::strcmp(name, "head") == 0;
        for (xmlNode* child = element->children; child; child = child->next) {
            if (child->type == XML_ENTITY_REF_NODE || child->type == XML_ENTITY_NODE) return false;
            if ((child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) &&
                holdsNoText && !isBlank(child->content))
                return false;
            if (child->type != XML_ELEMENT_NODE) continue;
            const auto* childName = reinterpret_cast<const char*>(child->name);
            if (element == root && std::strcmp(childName, "head") != 0 &&
                std::strcmp(childName, "body") != 0)
                return false;
            if (closedByStartOf(doc, element, child)) return false;
            elements.push_back(child);
        }
    }
    return true;
}

// HTML's named character references ("&nbsp;", "&mdash;"...) as entities
// the XML parser puts in the text as it does "&amp;", made once each for the
// process; the document's own and XML's come first.
xmlEntity* htmlOrDocumentEntity(void* parser, const xmlChar* name) {
    if (xmlEntity* own = xmlSAX2GetEntity(parser, name)) return own;
    const htmlEntityDesc* html = htmlEntityLookup(name);
    if (!html) return nullptr;
    static std::mutex mutex;
    static auto* made = new std::map<std::string, xmlEntity*, std::less<>>;
    std::lock_guard lock(mutex);
    const std::string_view key(reinterpret_cast<const char*>(name));
    if (auto found = made->find(key); found != made->end()) return found->second;
    char content[8] = {};
    g_unichar_to_utf8(html->value, content);
    xmlEntity* entity = xmlNewEntity(nullptr, name, XML_INTERNAL_PREDEFINED_ENTITY, nullptr,
                                     nullptr, reinterpret_cast<const xmlChar*>(content));
    if (entity) made->emplace(std::string(key), entity);
    return entity;
}

// The document read by libxml2's XML parser, which takes less than half
// the HTML parser's time, where that gives the tree the HTML parser would;
// null where the HTML parser is to read it: markup that is not well-formed
// XML, an entity neither the document nor HTML declares, a prefix the
// document does not bind, a carriage return alone (which only the XML
// parser makes a line feed), a CDATA section (which HTML drops), a style
// element (whose text HTML takes as it stands; `mayHoldStyleElements` is
// mentionsStyleTag's answer), or a tree HTML would build otherwise.
xmlDoc* readAsXhtml(std::string_view html, bool mayHoldStyleElements) {
    if (mayHoldStyleElements || html.find("<![CDATA[") != std::string_view::npos) return nullptr;
    for (std::size_t cr = html.find('\r'); cr != std::string_view::npos;
         cr = html.find('\r', cr + 1))
        if (cr + 1 == html.size() || html[cr + 1] != '\n') return nullptr;
    xmlParserCtxt* parser = xmlNewParserCtxt();
    if (!parser) return nullptr;
    if (parser->sax) parser->sax->getEntity = htmlOrDocumentEntity;
    xmlDoc* doc = xmlCtxtReadMemory(
        parser, html.data(), static_cast<int>(html.size()), nullptr, "UTF-8",
        XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_COMPACT);
    const bool clean = doc && parser->wellFormed && parser->valid && parser->nsWellFormed;
    xmlFreeParserCtxt(parser);
    if (clean && sameTreeAsHtml(doc, xmlDocGetRootElement(doc))) return doc;
    if (doc) xmlFreeDoc(doc);
    return nullptr;
}

// Elements whose content never becomes text, whatever a style sheet says.
bool isContentless(std::string_view tag) {
    return tag == "head" || tag == "script" || tag == "style";
}

std::optional<AttachmentKind> attachmentKind(std::string_view tag) {
    if (tag == "img") return AttachmentKind::Image;
    if (tag == "video") return AttachmentKind::Video;
    if (tag == "iframe") return AttachmentKind::Iframe;
    if (tag == "object") return AttachmentKind::Object;
    return std::nullopt;
}

std::string orderedMarker(int number) {
    return std::to_string(number) + ".";
}

// Room left of a list item's text for its marker, in ems: a bullet, or a
// number of up to three digits with its full stop.
constexpr double kBulletHang = 1.5;
constexpr double kNumberHang = 2.5;

}  // namespace

HtmlConverter::HtmlConverter(const HtmlConversionOptions& options)
    : options_(options), resolver_(options) {
    scale_ = options.textScale > 0 ? options.textScale : 1.0;
    baseFontSize_ = kBaseFontSize * scale_;
}

void HtmlConverter::collectStyleElements(xmlNode* node, std::string& css) const {
    for (xmlNode* child = node; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) continue;
        if (std::strcmp(reinterpret_cast<const char*>(child->name), "style") == 0) {
            for (xmlNode* text = child->children; text; text = text->next) {
                if (text->content) css += reinterpret_cast<const char*>(text->content);
            }
            css += '\n';
        } else if (child->children) {
            collectStyleElements(child->children, css);
        }
    }
}

void HtmlConverter::buildStyleSheet(xmlNode* root) {
    std::string bookCss;
    if (!options_.styleSheetPath.empty()) {
        if (auto css = foundation::files::readTextFile(options_.styleSheetPath))
            bookCss = std::move(*css);
    }
    sheet_ = bookStyleSheet(bookCss, options_.linkColorName);
    std::string documentCss;
    if (mayHoldStyleElements_) collectStyleElements(root, documentCss);
    if (!documentCss.empty()) {
        auto sheet = std::make_shared<CssStyleSheet>(*sheet_);
        sheet->merge(CssStyleSheet::parse(documentCss));
        sheet_ = std::move(sheet);
    }
}

std::size_t HtmlConverter::StyleKeyHash::operator()(const StyleKey& key) const {
    std::hash<std::string_view> text;
    std::size_t h = std::hash<const void*>()(key.parent);
    h = h * 31 + std::hash<const void*>()(key.declarations);
    h = h * 31 + text(key.style);
    h = h * 31 + text(key.lang);
    return h * 31 + text(key.xmlLang);
}

const HtmlConverter::StyleNode& HtmlConverter::styleFor(const ElementAttributes& attributes,
                                                        const CssMatcher::Declarations& matched,
                                                        const StyleNode& parentNode) {
    const StyleKey key{&parentNode, &matched, attributes.style, attributes.lang,
                       attributes.xmlLang};
    if (auto found = styleCache_.find(key); found != styleCache_.end()) return *found->second;

    const ComputedStyle& parent = parentNode.style;
    ComputedStyle style = parent.inheritedByChild();
    std::vector<const CssDeclaration*> declarations = matched;
    CssDeclarations inlineDeclarations;
    if (std::string_view inlineCss = attributes.style; !inlineCss.empty()) {
        inlineDeclarations = CssStyleSheet::parseDeclarations(inlineCss);
        // A style attribute beats every rule except important ones.
        auto firstImportant = declarations.begin();
        while (firstImportant != declarations.end() && !(*firstImportant)->important)
            ++firstImportant;
        std::vector<const CssDeclaration*> normal, important;
        for (const auto& d : inlineDeclarations) (d.important ? important : normal).push_back(&d);
        firstImportant = declarations.insert(firstImportant, normal.begin(), normal.end());
        declarations.insert(declarations.end(), important.begin(), important.end());
    }
    style.apply(declarations, scale_, baseFontSize_, parent);
    // A language that is not CJK leaves the glyph forms of the CJK text
    // inside it as they were.
    for (std::string_view tag : {attributes.lang, attributes.xmlLang}) {
        if (std::string language = cjkLanguage(tag); !language.empty()) style.language = language;
    }
    const StyleNode& node = styles_.emplace_back(StyleNode{std::move(style), std::nullopt});
    styleCache_.emplace(key, &node);
    return node;
}

TextAttributes HtmlConverter::attributesFor(const ComputedStyle& style) const {
    TextAttributes attributes;
    attributes.font = {style.fontFamily, style.fontSize, style.bold, style.italic};
    attributes.color = style.color;
    attributes.underline = style.underline;
    if (style.verticalAlign == VerticalAlign::Super)
        attributes.baselineOffset = style.fontSize * 0.4;
    if (style.verticalAlign == VerticalAlign::Sub)
        attributes.baselineOffset = -style.fontSize * 0.25;
    attributes.link = link_;
    attributes.language = style.language;
    return attributes;
}

const TextAttributes& HtmlConverter::textAttributes(const StyleNode& node) {
    if (link_) {
        linkedAttributes_ = attributesFor(node.style);
        return linkedAttributes_;
    }
    if (!node.attributes) node.attributes = attributesFor(node.style);
    return *node.attributes;
}

ParagraphStyle HtmlConverter::blockFormat(const ComputedStyle& style) {
    BlockIndents indents = indents_.empty() ? BlockIndents{} : indents_.back();
    indents.head += style.margin.left + style.padding.left;
    indents.tail += style.margin.right + style.padding.right;
    if (style.backgroundColor) {
        indents.textBlocks.push_back(
            std::make_shared<const TextBlock>(TextBlock{style.backgroundColor}));
    }
    if (style.breakInsideAvoid && !indents.keepTogether)
        indents.keepTogether = std::make_shared<const KeepTogether>();
    ParagraphStyle format;
    format.keepTogether = indents.keepTogether;
    format.alignment = style.textAlign;
    format.headIndent = indents.head;
    format.tailIndent = indents.tail;
    format.firstLineHeadIndent =
        indents.head + style.textIndent.value_or(kDefaultFirstLineIndent * scale_);
    format.lineHeight = style.lineHeight();
    format.textBlocks = indents.textBlocks;
    indents_.push_back(std::move(indents));
    return format;
}

std::shared_ptr<TextAttachment> HtmlConverter::attachmentFor(xmlNode* node,
                                                             const std::string& tag) const {
    auto kind = attachmentKind(tag);
    if (!kind) return nullptr;
    std::string_view source = attribute(node, tag == "object" ? "data" : "src");
    if (source.empty() && tag == "video") source = attribute(node, "poster");
    return resolver_.make(*kind, source, sizeAttribute(node, "width"),
                          sizeAttribute(node, "height"));
}

void HtmlConverter::emitAttachment(std::shared_ptr<const TextAttachment> attachment,
                                   const ComputedStyle& style) {
    TextAttributes attributes = attributesFor(style);
    attributes.underline = false;
    if (table_ && flow_->inCell()) table_->holdsAttachment = true;
    flow_->appendAttachment(std::move(attachment), attributes);
}

void HtmlConverter::walkChildren(xmlNode* element, const Scope& scope) {
    for (xmlNode* child = element->children; child; child = child->next) {
        if (child->type == XML_ELEMENT_NODE) {
            walkElement(child, scope);
        } else if ((child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) &&
                   child->content) {
            flow_->appendText(reinterpret_cast<const char*>(child->content),
                              textAttributes(scope.node), scope.node.style.whiteSpace);
        }
    }
}

void HtmlConverter::walkBlock(xmlNode* element, const ComputedStyle& style, const Scope& scope) {
    const CssElement& css = *scope.css;
    ParagraphStyle format = blockFormat(style);
    const std::shared_ptr<TextTable> outerTable = table_;
    const bool outerGridRow = inGridRow_;
    // A table inside a cell is set as lines of that cell.
    const bool newTable = style.display == DisplayStyle::Table && !flow_->inCell();
    if (newTable) {
        table_ = std::make_shared<TextTable>();
        table_->borders = style.bordered || sizeAttribute(element, "border").value_or(0) > 0;
        table_->start = flow_->length();
    }
    if (style.display == DisplayStyle::TableRow) {
        inGridRow_ = table_ && !flow_->inCell();
        if (inGridRow_) {
            format.table = table_;
            format.tableRow = table_->rows.size();
            table_->rows.emplace_back();
        }
    }
    flow_->beginBlock(std::move(format), style.margin.top + style.padding.top);
    const std::size_t paragraphsBefore = flow_->paragraphCount();
    bool isList = css.tag == "ul" || css.tag == "ol";
    if (isList) lists_.push_back({css.tag == "ol", 1});
    if (style.display == DisplayStyle::ListItem) {
        ListState fallback;
        ListState& list = lists_.empty() ? fallback : lists_.back();
        flow_->setPendingMarker(list.ordered ? orderedMarker(list.next++) : "\xE2\x80\xA2",
                                attributesFor(style),
                                style.fontSize * (list.ordered ? kNumberHang : kBulletHang));
    }
    if (style.display == DisplayStyle::TableRow) rowCells_.push_back(0);

    walkChildren(element, scope);

    if (style.display == DisplayStyle::TableRow) rowCells_.pop_back();
    if (style.display == DisplayStyle::ListItem) flow_->clearPendingMarker();
    if (isList) lists_.pop_back();
    flow_->endBlock(style.margin.bottom + style.padding.bottom);
    if (style.breakAfterAvoid && flow_->paragraphCount() > paragraphsBefore)
        flow_->keepLastWithNext();
    indents_.pop_back();
    if (newTable) {
        table_->end = flow_->length();
        table_ = outerTable;
    }
    inGridRow_ = outerGridRow;
}

void HtmlConverter::walkCell(xmlNode* element, const ComputedStyle& style, const Scope& scope) {
    const bool grid = inGridRow_ && !flow_->inCell();
    if (grid) {
        table_->rows.back().cells.push_back(style.textAlign);
        if (style.bordered) table_->borders = true;
    }
    TextAttributes separator = attributesFor(style);
    separator.link.reset();
    separator.underline = false;
    flow_->beginCell(separator);
    const bool outerGridRow = inGridRow_;
    inGridRow_ = false;
    walkChildren(element, scope);
    inGridRow_ = outerGridRow;
    flow_->endCell();
}

void HtmlConverter::walkElement(xmlNode* element, const Scope& parent) {
    std::string tag = reinterpret_cast<const char*>(element->name);
    if (isContentless(tag)) return;
    // One pass over the attributes; the first of a name with a value counts.
    ElementAttributes attributes;
    for (xmlAttr* a = element->properties; a; a = a->next) {
        std::string_view value;
        if (a->children && a->children->content)
            value = reinterpret_cast<const char*>(a->children->content);
        auto take = [&](const char* name, std::string_view& field) {
            if (!named(a, name)) return false;
            if (field.empty()) field = value;
            return true;
        };
        if (take("href", attributes.href)) {
            attributes.hasHref = true;
        } else if (!take("id", attributes.id) && !take("class", attributes.classes) &&
                   !take("style", attributes.style) && !take("lang", attributes.lang)) {
            take("xml:lang", attributes.xmlLang);
        }
    }
    CssElement css{tag, attributes.id, attributes.classes, tag == "a" && attributes.hasHref,
                   parent.css};
    const CssMatcher::Match matched = matcher_->match(css, parent.context);
    const StyleNode& node = styleFor(attributes, *matched.declarations, parent.node);
    const Scope scope{node, &css, matched.context};
    std::shared_ptr<TextAttachment> attachment = attachmentFor(element, tag);

    // The element's own style; its content inherits from `node` all the
    // same, since display is not inherited.
    const ComputedStyle* ownStyle = &node.style;
    ComputedStyle changed;
    if (options_.elementFlushCallback) {
        if (!node.font) {
            node.font = FontDescriptor{node.style.fontFamily, node.style.fontSize, node.style.bold,
                                       node.style.italic};
        }
        HtmlElement flushed(tag, node.style.display, attachment, *node.font);
        options_.elementFlushCallback(flushed);
        if (flushed.displayStyle() != node.style.display) {
            changed = node.style;
            changed.display = flushed.displayStyle();
            ownStyle = &changed;
        }
    }
    const ComputedStyle& style = *ownStyle;
    if (style.display == DisplayStyle::None) return;

    std::optional<Link> outerLink = link_;
    if (css.isLink)
        link_ = Link{std::string(attributes.href), "link-" + std::to_string(++linkCount_)};
    if (attachment && link_) attachment->hyperLink = link_->address;

    if (tag == "br") {
        flow_->appendLineBreak(attributesFor(style));
    } else if (attachment) {
        if (style.isBlockLevel()) {
            flow_->beginBlock(blockFormat(style), style.margin.top + style.padding.top);
            emitAttachment(attachment, style);
            flow_->endBlock(style.margin.bottom + style.padding.bottom);
            indents_.pop_back();
        } else {
            emitAttachment(attachment, style);
        }
    } else if (style.isBlockLevel()) {
        walkBlock(element, style, scope);
    } else if (style.display == DisplayStyle::TableCell && (inGridRow_ || flow_->inCell())) {
        walkCell(element, style, scope);
    } else {
        if (style.display == DisplayStyle::TableCell && !rowCells_.empty() &&
            rowCells_.back()++ > 0) {
            flow_->appendText("\t", attributesFor(style), WhiteSpace::Pre);
        }
        walkChildren(element, scope);
    }
    link_ = outerLink;
}

AttributedStringPtr HtmlConverter::convert(std::string_view html) {
    if (html.empty()) return nullptr;
    mayHoldStyleElements_ = mentionsStyleTag(html);
    xmlDoc* doc = options_.readAsHtml ? nullptr : readAsXhtml(html, mayHoldStyleElements_);
    if (!doc)
        doc = htmlReadMemory(html.data(), static_cast<int>(html.size()), nullptr, "UTF-8",
                             HTML_PARSE_RECOVER | HTML_PARSE_NONET | HTML_PARSE_NOERROR |
                                 HTML_PARSE_NOWARNING | HTML_PARSE_COMPACT);
    if (!doc) return nullptr;
    xmlNode* root = xmlDocGetRootElement(doc);
    if (!root) {
        xmlFreeDoc(doc);
        return std::make_shared<const AttributedString>();
    }
    buildStyleSheet(root);
    matcher_ = std::make_unique<CssMatcher>(*sheet_);

    ComputedStyle rootParent;
    rootParent.fontSize = baseFontSize_;
    rootParent.language = cjkLanguage(options_.language);
    if (rootParent.language.empty()) rootParent.language = guessedCjkLanguage(html);
    rootParent.fontFamily =
        options_.defaultFontFamily.empty() ? kEngineDefaultFontFamily : options_.defaultFontFamily;
    ParagraphStyle rootFormat;
    rootFormat.firstLineHeadIndent = kDefaultFirstLineIndent * scale_;
    flow_ = std::make_unique<TextFlow>(rootFormat);
    indents_.clear();
    walkElement(root,
                {styles_.emplace_back(StyleNode{std::move(rootParent), std::nullopt}), nullptr, 0});
    // The cache's keys point into the document.
    styleCache_.clear();
    xmlFreeDoc(doc);
    return std::make_shared<const AttributedString>(std::move(*flow_).finish());
}

AttributedStringPtr attributedStringFromHtml(std::string_view html,
                                             const HtmlConversionOptions& options) {
    if (html.empty()) return nullptr;
    // The parser's global tables must be set up once before threads use it.
    static std::once_flag parserReady;
    std::call_once(parserReady, [] { xmlInitParser(); });
    return HtmlConverter(options).convert(html);
}

}  // namespace text
