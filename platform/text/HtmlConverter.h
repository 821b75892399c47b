#pragma once
// Walks an HTML document (libxml2's tree) and builds styled text: the
// cascade gives each element its style, blocks become paragraphs, inline
// elements runs, and img, video, iframe and object elements attachments.

#include <libxml/HTMLparser.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/text/AttachmentResolver.h"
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

    void buildStyleSheet(xmlNode* root);
    void collectStyleElements(xmlNode* node, std::string& css) const;
    ComputedStyle styleFor(xmlNode* node, const CssElement& css, const ComputedStyle& parent) const;
    TextAttributes attributesFor(const ComputedStyle& style) const;
    ParagraphStyle blockFormat(const ComputedStyle& style);

    void walkChildren(xmlNode* node, const ComputedStyle& style, const CssElement* css);
    void walkElement(xmlNode* node, const ComputedStyle& parentStyle, const CssElement* parentCss);
    void walkBlock(xmlNode* node, const ComputedStyle& style, const CssElement& css);
    void walkCell(xmlNode* node, const ComputedStyle& style, const CssElement& css);
    void emitAttachment(std::shared_ptr<const TextAttachment> attachment,
                        const ComputedStyle& style);
    std::shared_ptr<TextAttachment> attachmentFor(xmlNode* node, const std::string& tag) const;

    HtmlConversionOptions options_;
    double scale_ = 1.0;
    double baseFontSize_ = kBaseFontSize;
    CssStyleSheet sheet_;
    AttachmentResolver resolver_;
    std::unique_ptr<TextFlow> flow_;
    std::vector<BlockIndents> indents_;
    std::vector<ListState> lists_;
    std::vector<int> rowCells_;
    std::shared_ptr<TextTable> table_;  // the table whose rows are being walked
    bool inGridRow_ = false;
    std::optional<Link> link_;
    int linkCount_ = 0;
};

}  // namespace text
