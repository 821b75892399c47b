#pragma once
// The little of libxml2 the EPUB opener needs: parse a file, evaluate an
// XPath with namespace prefixes, read names, texts and attributes.

#include <libxml/tree.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace epubxml {

using Namespaces = std::vector<std::pair<const char*, const char*>>;

class Document {
  public:
    // Nothing when the file cannot be read or is not well-formed XML.
    // Never fetches anything from the network or loads external entities.
    static std::optional<Document> parseFile(const std::string& path);

    // The nodes of the expression in document order; empty on any error.
    std::vector<xmlNodePtr> nodes(const char* xpath, const Namespaces& namespaces = {}) const;
    xmlNodePtr firstNode(const char* xpath, const Namespaces& namespaces = {}) const;

  private:
    explicit Document(xmlDocPtr doc) : doc_(doc, &xmlFreeDoc) {}
    std::shared_ptr<xmlDoc> doc_;
};

// "prefix:local" when the node's namespace has a prefix, else the local name.
std::string qualifiedName(xmlNodePtr node);
// The text content of the node and its descendants (an attribute: its value).
std::string text(xmlNodePtr node);
std::optional<std::string> attribute(xmlNodePtr node, const char* name);

}  // namespace epubxml
