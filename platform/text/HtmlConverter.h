#pragma once
// Walks an HTML document (libxml2's tree) and builds styled text: the
// cascade gives each element its style, blocks become paragraphs, inline
// elements runs, and img, video, iframe and object elements attachments.

#include <libxml/HTMLparser.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/text/AttachmentResolver.h"
#include "platform/text/CssMatcher.h"
#include "platform/text/CssStyleSheet.h"
#include "platform/text/HtmlConversion.h"
#include "platform/text/TextFlow.h"
#include "platform/text/TextTable.h"

namespace text {

class HtmlConverter {
  public:
    explicit HtmlConverter(const HtmlConversionOptions& options);
    AttributedStringPtr convert(std::string_view html);

  private:
    struct ListState {
        bool ordered = false;
        int next = 1;
    };
    struct BlockIndents {
        double head = 0;
        double tail = 0;
        std::vector<std::shared_ptr<const TextBlock>> textBlocks;
        std::shared_ptr<const KeepTogether> keepTogether;  // the outermost one
    };
    // The attributes of an element that the conversion reads.
    struct ElementAttributes {
        std::string_view id, classes, style, lang, xmlLang, href;
        bool hasHref = false;
    };
    // A computed style, made once for all elements that share it: elements
    // with the same parent style, the same matched rules and the same style
    // and language attributes.
    struct StyleNode {
        ComputedStyle style;
        mutable std::optional<TextAttributes> attributes;  // of its text outside links
        mutable std::optional<FontDescriptor> font;
    };
    struct StyleKey {
        const StyleNode* parent;
        const CssMatcher::Declarations* declarations;
        std::string_view style, lang, xmlLang;
        bool operator==(const StyleKey&) const = default;
    };
    struct StyleKeyHash {
        std::size_t operator()(const StyleKey& key) const;
    };

    void buildStyleSheet(xmlNode* root);
    void collectStyleElements(xmlNode* node, std::string& css) const;
    const StyleNode& styleFor(const ElementAttributes& attributes,
                              const CssMatcher::Declarations& matched, const StyleNode& parent);
    TextAttributes attributesFor(const ComputedStyle& style) const;
    // The attributes of text in the element (the reference lives until the
    // next call).
    const TextAttributes& textAttributes(const StyleNode& node);
    ParagraphStyle blockFormat(const ComputedStyle& style);

    // What the children of an element are walked in: its style, as CSS and
    // as its content inherits it.
    struct Scope {
        const StyleNode& node;
        const CssElement* css;
        CssMatcher::Context context;
    };
    void walkChildren(xmlNode* element, const Scope& scope);
    void walkElement(xmlNode* element, const Scope& parent);
    // `style` is the element's own style; its display may differ from the
    // scope's.
    void walkBlock(xmlNode* element, const ComputedStyle& style, const Scope& scope);
    void walkCell(xmlNode* element, const ComputedStyle& style, const Scope& scope);
    void emitAttachment(std::shared_ptr<const TextAttachment> attachment,
                        const ComputedStyle& style);
    std::shared_ptr<TextAttachment> attachmentFor(xmlNode* node, const std::string& tag) const;

    HtmlConversionOptions options_;
    double scale_ = 1.0;
    double baseFontSize_ = kBaseFontSize;
    std::shared_ptr<const CssStyleSheet> sheet_;
    std::unique_ptr<CssMatcher> matcher_;
    std::deque<StyleNode> styles_;
    std::unordered_map<StyleKey, const StyleNode*, StyleKeyHash> styleCache_;
    TextAttributes linkedAttributes_;
    AttachmentResolver resolver_;
    std::unique_ptr<TextFlow> flow_;
    std::vector<BlockIndents> indents_;
    std::vector<ListState> lists_;
    std::vector<int> rowCells_;
    std::shared_ptr<TextTable> table_;  // the table whose rows are being walked
    bool inGridRow_ = false;
    bool mayHoldStyleElements_ = true;
    std::optional<Link> link_;
    int linkCount_ = 0;
};

}  // namespace text
