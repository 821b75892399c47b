#pragma once
// Reads one EPUB 2 file: unpacks it into the shared "UnzippedEpub" folder of
// Documents, then reads the container, the OPF package document and the NCX
// contents. One object per opening; `ZTBook::initWithBookPath` fills the book
// from it and moves the unpacked folder away.
//
// Every opening uses the same unpacking folder, so whoever constructs a
// ZTEPub must hold `openingLock()` until the unpacked folder has been moved
// or removed.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/Books/ZTChapter.h"

class ZTEPub {
  public:
    // Runs `parseEpub`; read `error()` and the results afterwards.
    explicit ZTEPub(std::string epubPath);
    ZTEPub(const ZTEPub&) = delete;
    ZTEPub& operator=(const ZTEPub&) = delete;

    void parseEpub();
    // False when the file cannot be opened as a zip archive.
    bool unzipAndSaveFileNamed(const std::string& epubPath);
    // The package document's full path; nothing when the container names
    // none inside the book. Sets `error()` when there is no container.
    std::optional<std::string> parseManifestFile();
    void parseOPF(const std::optional<std::string>& opfPath);

    static std::optional<std::string> applicationDocumentsDirectory();
    // "UnzippedEpub" in Documents.
    static std::string unzippedFolderPath();
    static std::mutex& openingLock();

    // Shows an alert (title, message, one button). Called on the main thread.
    // Without a presenter the alert is logged.
    using AlertPresenter = std::function<void(const std::string& title, const std::string& message,
                                              const std::string& button)>;
    static void setAlertPresenter(AlertPresenter presenter);

    // Why the opening failed; nothing when it did not.
    const std::optional<std::string>& error() const { return error_; }

    const std::string& epubFilePath() const { return epubFilePath_; }
    const std::vector<std::shared_ptr<ZTChapter>>& spineArray() const { return spineArray_; }
    const std::map<std::string, std::string>& metaData() const { return metaData_; }
    const std::string& cssFile() const { return cssFile_; }
    const std::string& opfFolderName() const { return opfFolderName_; }
    const std::vector<std::string>& showChapterKeyArray() const { return showChapterKeyArray_; }
    const std::vector<std::string>& showChapterValueArray() const { return showChapterValueArray_; }

  private:
    void fail(std::string message);

    std::string epubFilePath_;
    std::vector<std::shared_ptr<ZTChapter>> spineArray_;
    std::map<std::string, std::string> metaData_;
    std::string cssFile_ = "default.css";
    std::string opfFolderName_;
    std::vector<std::string> showChapterKeyArray_;
    std::vector<std::string> showChapterValueArray_;
    std::optional<std::string> error_;
};
