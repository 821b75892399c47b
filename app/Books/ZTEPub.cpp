/*
 * Unpacks an EPUB into the shared unpacking folder, then follows container.xml to the OPF package
 * document. It reads the package's metadata, manifest and spine, and matches spine files to NCX
 * contents labels to build ZTChapter objects. parseEpub runs these steps in order. fail keeps only
 * the first error message; some problems, such as a missing package document or NCX, record no
 * error and only leave the results empty. Every href is checked to stay inside the unpacked book
 * before it is used. Damaged-archive alerts go through a replaceable presenter guarded by a mutex
 * and are posted to the main thread.
 */
#include "app/Books/ZTEPub.h"

#include "app/Books/EpubArchive.h"
#include "app/Books/EpubXml.h"
#include "app/Supports/DocumentsFolder.h"
#include "app/Supports/UVAPaths.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"

namespace {

namespace files = foundation::files;
using epubxml::Document;

// XPath prefixes bind to these URIs, and elements in any other namespace are not found.
constexpr const char* kOpfNamespace = "http://www.idpf.org/2007/opf";
constexpr const char* kNcxNamespace = "http://www.daisy.org/z3986/2005/ncx/";
constexpr const char* kNcxMediaType = "application/x-dtbncx+xml";
constexpr const char* kCssMediaType = "text/css";
constexpr const char* kNotValid = "ERROR: ePub not Valid";

// href is optional because the attribute may be missing; mediaType is empty when the attribute is
// absent.
struct ManifestItem {
    std::string id;
    std::optional<std::string> href;
    std::string mediaType;
};

// Ids and idrefs are XML ID values: the parser's attribute normalisation
// drops the white space around them, so " c1" and "c1" name one item.
std::string idValue(const std::string& text) {
    constexpr const char* kXmlSpace = " \t\r\n";
    const auto first = text.find_first_not_of(kXmlSpace);
    // A value of only white space becomes the empty id.
    if (first == std::string::npos) return {};
    // For example, " c1\n" gives first 1 and last 2, so substr(1, 2) is "c1".
    return text.substr(first, text.find_last_not_of(kXmlSpace) - first + 1);
}

std::mutex& presenterMutex() {
    static std::mutex mutex;
    return mutex;
}

ZTEPub::AlertPresenter& presenter() {
    static ZTEPub::AlertPresenter instance;
    return instance;
}

void showUnzipAlert() {
    // The presenter is copied under the lock and called outside it, so a concurrent
    // setAlertPresenter cannot change it mid-call and the lock is not held while posting.
    ZTEPub::AlertPresenter show;
    {
        std::lock_guard lock(presenterMutex());
        show = presenter();
    }
    if (!show) {
        foundation::logWarning("Error: Error while unzipping the epub");
        return;
    }
    foundation::RunLoop::performOnMain(
        [show] { show("Error", "Error while unzipping the epub", "OK"); }, false);
}

std::string folderWithoutTrailingSlash(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

// Hrefs are relative to the package document, which may lie in a subfolder;
// they may climb out of that subfolder but never out of the book. An absolute
// href would name a file anywhere once a reader joins it to the book folder.
std::optional<std::string> resolveInBook(const std::string& opfFolderName,
                                         const std::string& href) {
    // An empty href is refused along with absolute ones; a leading backslash is treated as
    // absolute too.
    if (href.empty() || href.front() == '/' || href.front() == '\\') return std::nullopt;
    const std::string relative = opfFolderName.empty() ? href : opfFolderName + "/" + href;
    return files::confinedPath(ZTEPub::unzippedFolderPath(), relative);
}

// Items whose href leaves the book are dropped, as if the manifest did not
// list them. Nothing when an item has no id.
std::optional<std::vector<ManifestItem>> readManifest(const Document& opf,
                                                      const std::string& opfFolderName) {
    std::vector<ManifestItem> items;
    for (xmlNodePtr node : opf.nodes("//opf:item", {{"opf", kOpfNamespace}})) {
        auto id = epubxml::attribute(node, "id");
        // One item without an id rejects the whole manifest, not only that item.
        if (!id) return std::nullopt;
        auto href = epubxml::attribute(node, "href");
        // An item with no href passes here; parseOPF rejects such items later, after the NCX
        // check.
        if (href && !resolveInBook(opfFolderName, *href)) {
            foundation::logWarning("manifest item outside the book refused: %s", href->c_str());
            continue;
        }
        // Only the id is normalised; the href is kept exactly as written, and the chapter paths
        // and title keys use that form.
        items.push_back({idValue(*id), href, epubxml::attribute(node, "media-type").value_or("")});
    }
    return items;
}

// Href to contents label: the first contents entry whose source contains the
// href names it, so "ch1.html#part2" gives its label to "ch1.html". Nothing
// when a matched entry has no label at its position.
std::optional<std::map<std::string, std::string>> matchTitles(
    const std::vector<ManifestItem>& items, const std::vector<xmlNodePtr>& labels,
    const std::vector<xmlNodePtr>& contents) {
    std::vector<std::optional<std::string>> sources;
    for (xmlNodePtr content : contents) sources.push_back(epubxml::attribute(content, "src"));

    std::map<std::string, std::string> titles;
    for (const auto& item : items) {
        for (std::size_t i = 0; i < sources.size(); ++i) {
            // Requires every item to have an href, which parseOPF checks before calling. The match
            // is a substring test, not equality.
            if (!sources[i] || sources[i]->find(*item.href) == std::string::npos) continue;
            // labels and contents come from two separate XPath queries and are paired by position.
            if (i >= labels.size()) return std::nullopt;
            titles[*item.href] = epubxml::text(labels[i]);
            break;
        }
    }
    return titles;
}

std::vector<std::shared_ptr<ZTChapter>> readSpine(
    const Document& opf, const std::vector<ManifestItem>& items,
    const std::map<std::string, std::string>& titles) {
    std::map<std::string, std::string> hrefById;
    // If two items share an id, the later one wins.
    for (const auto& item : items) hrefById[item.id] = *item.href;

    std::vector<std::shared_ptr<ZTChapter>> chapters;
    for (xmlNodePtr itemref : opf.nodes("//opf:itemref", {{"opf", kOpfNamespace}})) {
        auto idref = epubxml::attribute(itemref, "idref");
        // A missing idref or an id the manifest lacks skips that spine entry.
        auto found = idref ? hrefById.find(idValue(*idref)) : hrefById.end();
        if (found == hrefById.end()) continue;
        const std::string& href = found->second;
        bool repeated = false;
        for (const auto& chapter : chapters) repeated = repeated || chapter->spinePath() == href;
        if (repeated) continue;
        auto title = titles.find(href);
        // The chapter index is its position among the chapters kept so far. For example, a spine
        // of c1, c2, c1, c3 yields indices 0, 1, 2 for c1, c2, c3, with no gaps.
        chapters.push_back(std::make_shared<ZTChapter>(
            href, title == titles.end() ? std::nullopt : std::optional<std::string>(title->second),
            static_cast<std::int32_t>(chapters.size())));
    }
    return chapters;
}

}  // namespace

ZTEPub::ZTEPub(std::string epubPath) : epubFilePath_(std::move(epubPath)) {
    parseEpub();
}

void ZTEPub::parseEpub() {
    unzipAndSaveFileNamed(epubFilePath_);
    auto opfPath = parseManifestFile();
    // Only a missing container sets an error by this point, and it stops the parse.
    if (error_) return;
    if (opfPath) {
        const std::string root = folderWithoutTrailingSlash(unzippedFolderPath());
        // Relies on the package path beginning with the unpacking folder plus "/". For example,
        // "/D/UnzippedEpub/OEBPS/content.opf" gives "OEBPS/content.opf", so the folder name is
        // "OEBPS". A package at the top level gives "".
        const std::string relative = opfPath->substr(root.size() + 1);
        const auto slash = relative.rfind('/');
        opfFolderName_ = slash == std::string::npos ? "" : relative.substr(0, slash);
    }
    parseOPF(opfPath);
}

bool ZTEPub::unzipAndSaveFileNamed(const std::string& epubPath) {
    const std::string folder = unzippedFolderPath();
    // Whatever an earlier opening left there must never pass for this book.
    files::removeItem(folder);
    // parseEpub ignores the return value: an archive that cannot be opened leaves no container,
    // and parseManifestFile then records the error.
    const auto result = epubarchive::unzipInto(epubPath, folder);
    if (result == epubarchive::UnzipResult::CannotOpen) return false;
    // A partial unpack only warns; parsing goes on with whatever was extracted.
    if (result == epubarchive::UnzipResult::Incomplete) showUnzipAlert();
    return true;
}

std::optional<std::string> ZTEPub::parseManifestFile() {
    const std::string folder = unzippedFolderPath();
    const std::string container = folder + "/META-INF/container.xml";
    if (!files::fileExists(container)) {
        foundation::logError("%s", kNotValid);
        fail(kNotValid);
        return std::nullopt;
    }
    auto doc = Document::parseFile(container);
    // Takes the first full-path attribute anywhere in the container, so only the first rootfile is
    // used.
    xmlNodePtr fullPath = doc ? doc->firstNode("//@full-path[1]") : nullptr;
    if (!fullPath) return std::nullopt;
    const std::string value = epubxml::text(fullPath);
    auto path = files::confinedPath(folder, value);
    if (!path) foundation::logWarning("package document outside the book: %s", value.c_str());
    return path;
}

void ZTEPub::parseOPF(const std::optional<std::string>& opfPath) {
    // The default stays in place whenever the package cannot be read or lists no style sheet.
    cssFile_ = "default.css";
    auto opf = opfPath ? Document::parseFile(*opfPath) : std::nullopt;
    if (!opf) return;

    if (xmlNodePtr metadata = opf->firstNode("//opf:metadata", {{"opf", kOpfNamespace}})) {
        for (xmlNodePtr child = metadata->children; child; child = child->next) {
            if (child->type == XML_ELEMENT_NODE) {
                // Keyed by qualified name; when a name repeats, for example several creators, only
                // the last text is kept.
                metaData_[epubxml::qualifiedName(child)] = epubxml::text(child);
            }
        }
    }

    auto items = readManifest(*opf, opfFolderName_);
    if (!items) return fail("a manifest item has no id");
    const ManifestItem* ncx = nullptr;
    for (const auto& item : *items) {
        if (item.mediaType == kNcxMediaType) ncx = &item;
        // When several style sheets are listed, the last one wins.
        if (item.mediaType == kCssMediaType && item.href) cssFile_ = *item.href;
    }
    if (!ncx) {
        // The spine is read through the NCX: without one the book has no
        // chapters, and is refused.
        foundation::logWarning("the manifest has no NCX table of contents (%s)", kNcxMediaType);
        return;
    }
    for (const auto& item : *items) {
        // Checked only after the NCX is found, so a book without an NCX never records this error.
        if (!item.href) return fail("a manifest item has no href");
    }

    auto ncxPath = resolveInBook(opfFolderName_, *ncx->href);
    auto ncxDoc = ncxPath ? Document::parseFile(*ncxPath) : std::nullopt;
    const epubxml::Namespaces ns{{"ncx", kNcxNamespace}};
    std::vector<xmlNodePtr> labels, contents;
    if (ncxDoc) {
        // Only labels that sit beside a content element are selected, so label i pairs with
        // content i when each such parent has exactly one label.
        labels = ncxDoc->nodes("//ncx:content/../ncx:navLabel/ncx:text", ns);
        contents = ncxDoc->nodes("//ncx:content", ns);
    }

    auto titles = matchTitles(*items, labels, contents);
    if (!titles) return fail("a contents entry has no label");
    spineArray_ = readSpine(*opf, *items, *titles);

    for (xmlNodePtr content : contents) {
        auto src = epubxml::attribute(content, "src");
        if (!src) return fail("a contents entry has no src");
        // The keys keep each source exactly as written, fragments included, and stay parallel to
        // the label values added below.
        showChapterKeyArray_.push_back(*src);
    }
    for (xmlNodePtr label : labels) showChapterValueArray_.push_back(epubxml::text(label));
}

std::optional<std::string> ZTEPub::applicationDocumentsDirectory() {
    std::string documents = documentsFolderPath();
    // An empty Documents path counts as unavailable.
    if (documents.empty()) return std::nullopt;
    return documents;
}

std::string ZTEPub::unzippedFolderPath() {
    return UVAPathInDocuments("UnzippedEpub");
}

std::mutex& ZTEPub::openingLock() {
    static std::mutex lock;
    return lock;
}

void ZTEPub::setAlertPresenter(AlertPresenter presenterFunction) {
    std::lock_guard lock(presenterMutex());
    presenter() = std::move(presenterFunction);
}

void ZTEPub::fail(std::string message) {
    // Later failures never overwrite the first message.
    if (!error_) error_ = std::move(message);
}
