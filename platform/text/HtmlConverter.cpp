#include "platform/text/HtmlConverter.h"

#include <libxml/tree.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/foundation/Files.h"
#include "platform/text/CssColor.h"
#include "platform/text/DefaultStyleSheet.h"
#include "platform/text/TextLanguage.h"

namespace text {

namespace {

std::string_view attribute(xmlNode* node, const char* name) {
    for (xmlAttr* a = node->properties; a; a = a->next) {
        if (std::strcmp(reinterpret_cast<const char*>(a->name), name) == 0 && a->children &&
            a->children->content) {
            return reinterpret_cast<const char*>(a->children->content);
        }
    }
    return {};
}

bool hasAttribute(xmlNode* node, const char* name) {
    for (xmlAttr* a = node->properties; a; a = a->next) {
        if (std::strcmp(reinterpret_cast<const char*>(a->name), name) == 0) return true;
    }
    return false;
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
    sheet_ = defaultStyleSheet();
    if (!options_.styleSheetPath.empty()) {
        if (auto css = foundation::files::readTextFile(options_.styleSheetPath)) {
            sheet_.merge(CssStyleSheet::parse(*css));
        }
    }
    if (!options_.linkColorName.empty()) {
        if (auto color = cssColor(options_.linkColorName)) {
            sheet_.merge(CssStyleSheet::parse("a { color: " + color->hexString() + "; }"));
        }
    }
    std::string documentCss;
    collectStyleElements(root, documentCss);
    if (!documentCss.empty()) sheet_.merge(CssStyleSheet::parse(documentCss));
}

ComputedStyle HtmlConverter::styleFor(xmlNode* node, const CssElement& css,
                                      const ComputedStyle& parent) const {
    ComputedStyle style = parent.inheritedByChild();
    std::vector<const CssDeclaration*> declarations = sheet_.matchingDeclarations(css);
    CssDeclarations inlineDeclarations;
    if (std::string_view inlineCss = attribute(node, "style"); !inlineCss.empty()) {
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
    for (const char* name : {"lang", "xml:lang"}) {
        if (std::string language = cjkLanguage(attribute(node, name)); !language.empty())
            style.language = language;
    }
    return style;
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

void HtmlConverter::walkChildren(xmlNode* node, const ComputedStyle& style, const CssElement* css) {
    for (xmlNode* child = node->children; child; child = child->next) {
        if (child->type == XML_ELEMENT_NODE) {
            walkElement(child, style, css);
        } else if ((child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) &&
                   child->content) {
            flow_->appendText(reinterpret_cast<const char*>(child->content), attributesFor(style),
                              style.whiteSpace);
        }
    }
}

void HtmlConverter::walkBlock(xmlNode* node, const ComputedStyle& style, const CssElement& css) {
    ParagraphStyle format = blockFormat(style);
    const std::shared_ptr<TextTable> outerTable = table_;
    const bool outerGridRow = inGridRow_;
    // A table inside a cell is set as lines of that cell.
    const bool newTable = style.display == DisplayStyle::Table && !flow_->inCell();
    if (newTable) {
        table_ = std::make_shared<TextTable>();
        table_->borders = style.bordered || sizeAttribute(node, "border").value_or(0) > 0;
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
    flow_->beginBlock(format, style.margin.top + style.padding.top);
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

    walkChildren(node, style, &css);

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

void HtmlConverter::walkCell(xmlNode* node, const ComputedStyle& style, const CssElement& css) {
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
    walkChildren(node, style, &css);
    inGridRow_ = outerGridRow;
    flow_->endCell();
}

void HtmlConverter::walkElement(xmlNode* node, const ComputedStyle& parentStyle,
                                const CssElement* parentCss) {
    std::string tag = reinterpret_cast<const char*>(node->name);
    if (isContentless(tag)) return;
    std::string_view href = attribute(node, "href");
    CssElement css{tag, attribute(node, "id"), attribute(node, "class"),
                   tag == "a" && hasAttribute(node, "href"), parentCss};
    ComputedStyle style = styleFor(node, css, parentStyle);
    std::shared_ptr<TextAttachment> attachment = attachmentFor(node, tag);

    HtmlElement element(tag, style.display, attachment,
                        {style.fontFamily, style.fontSize, style.bold, style.italic});
    if (options_.elementFlushCallback) options_.elementFlushCallback(element);
    style.display = element.displayStyle();
    if (style.display == DisplayStyle::None) return;

    std::optional<Link> outerLink = link_;
    if (css.isLink) link_ = Link{std::string(href), "link-" + std::to_string(++linkCount_)};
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
        walkBlock(node, style, css);
    } else if (style.display == DisplayStyle::TableCell && (inGridRow_ || flow_->inCell())) {
        walkCell(node, style, css);
    } else {
        if (style.display == DisplayStyle::TableCell && !rowCells_.empty() &&
            rowCells_.back()++ > 0) {
            flow_->appendText("\t", attributesFor(style), WhiteSpace::Pre);
        }
        walkChildren(node, style, &css);
    }
    link_ = outerLink;
}

AttributedStringPtr HtmlConverter::convert(std::string_view html) {
    if (html.empty()) return nullptr;
    htmlDocPtr doc = htmlReadMemory(
        html.data(), static_cast<int>(html.size()), nullptr, "UTF-8",
        HTML_PARSE_RECOVER | HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING);
    if (!doc) return nullptr;
    xmlNode* root = xmlDocGetRootElement(doc);
    if (!root) {
        xmlFreeDoc(doc);
        return std::make_shared<const AttributedString>();
    }
    buildStyleSheet(root);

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
    walkElement(root, rootParent, nullptr);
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
