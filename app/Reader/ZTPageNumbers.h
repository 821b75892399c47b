#pragma once
// The texts of the two page-number labels of a sheet: the first page of the
// book carries no number, the others are numbered from 1 out of `total`
// (one less than the book's page count), and the right page of a spread
// shows the next number, or nothing when that is beyond the total.

#include <string>
#include <utility>

// `withTotal` chooses the "n/total" form; without it the bare numbers are
// shown (while the book's count is not known).
std::pair<std::string, std::string> pageNumberTexts(int number, int total, bool withTotal);
