#pragma once
// The shelf's side of the reader.

class ZTBookReadC;

class ZTBookReadCDelegate {
  public:
    virtual ~ZTBookReadCDelegate() = default;
    // After the first chapter load: whether the book can be shown.
    virtual void onBookLoaded(ZTBookReadC& reader, bool isSuccess) = 0;
    // The user left the reader.
    virtual void onBookBack(ZTBookReadC& reader) = 0;
};
