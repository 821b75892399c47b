/*
 * Wraps the part of libxml2 used to read EPUB XML. parseFile reads the whole file into memory and
 * parses it into a Document, which owns the xmlDoc through a shared_ptr that frees it with
 * xmlFreeDoc, so copies of a Document share one tree. nodes and firstNode evaluate XPath against
 * that tree, and qualifiedName, text and attribute read from the nodes they return. Those nodes
 * point into the tree and stay usable only while some copy of the Document is alive.
 */
#include "app/Books/EpubXml.h"

#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <mutex>

#include "platform/foundation/Files.h"

namespace epubxml {

namespace {

// libxml2 wants its global state set up once before threads use it.
void initParserOnce() {
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
}

// libxml returns strings it allocated, so this copies the text into a std::string and releases the
// original with xmlFree; a null pointer becomes an empty string.
std::string takeXmlString(xmlChar* chars) {
    if (!chars) return {};
    std::string result(reinterpret_cast<const char*>(chars));
    xmlFree(chars);
    return result;
}

}  // namespace

std::optional<Document> Document::parseFile(const std::string& path) {
    initParserOnce();
    auto bytes = foundation::files::readFile(path);
    if (!bytes || bytes->empty()) return std::nullopt;
    // Error and warning output from the parser is silenced, so a failed parse shows only as
    // nullopt.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    xmlDocPtr doc = xmlReadMemory(reinterpret_cast<const char*>(bytes->data()),
                                  static_cast<int>(bytes->size()), nullptr, nullptr, options);
    if (!doc) return std::nullopt;
    return Document(doc);
}

std::vector<xmlNodePtr> Document::nodes(const char* xpath, const Namespaces& namespaces) const {
    std::vector<xmlNodePtr> result;
    // The context and the result object are freed on every return path; the node pointers copied
    // out of the result belong to the document, so freeing the result leaves them valid.
    std::unique_ptr<xmlXPathContext, decltype(&xmlXPathFreeContext)> context(
        xmlXPathNewContext(doc_.get()), &xmlXPathFreeContext);
    if (!context) return result;
    // Prefixes must be registered before evaluation, or an expression such as "//opf:item" fails
    // and yields an empty result.
    for (const auto& [prefix, uri] : namespaces) {
        xmlXPathRegisterNs(context.get(), BAD_CAST prefix, BAD_CAST uri);
    }
    std::unique_ptr<xmlXPathObject, decltype(&xmlXPathFreeObject)> object(
        xmlXPathEvalExpression(BAD_CAST xpath, context.get()), &xmlXPathFreeObject);
    if (!object || object->type != XPATH_NODESET || !object->nodesetval) return result;
    const xmlNodeSet* set = object->nodesetval;
    result.assign(set->nodeTab, set->nodeTab + set->nodeNr);
    return result;
}

xmlNodePtr Document::firstNode(const char* xpath, const Namespaces& namespaces) const {
    // Evaluates the whole node set and keeps its first node; nullptr when nothing matches.
    auto found = nodes(xpath, namespaces);
    return found.empty() ? nullptr : found.front();
}

std::string qualifiedName(xmlNodePtr node) {
    std::string local = node->name ? reinterpret_cast<const char*>(node->name) : "";
    if (node->ns && node->ns->prefix) {
        // For example, a "title" element in a namespace with prefix "dc" gives "dc:title"; in a
        // default namespace without a prefix it gives "title".
        return reinterpret_cast<const char*>(node->ns->prefix) + (":" + local);
    }
    return local;
}

std::string text(xmlNodePtr node) {
    return takeXmlString(xmlNodeGetContent(node));
}

std::optional<std::string> attribute(xmlNodePtr node, const char* name) {
    xmlChar* value = xmlGetProp(node, BAD_CAST name);
    // An absent attribute is nullopt, which keeps it distinct from an attribute that is present
    // but empty.
    if (!value) return std::nullopt;
    return takeXmlString(value);
}

}  // namespace epubxml
