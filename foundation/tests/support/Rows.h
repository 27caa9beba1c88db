#pragma once

// Tables of cases for routines with one result: each row keeps the call's own text so that a
// failure names it.
//
//   checkRows<QString>({ROW(PadRight("abc", 2), "abc"), ...});

#include <gtest/gtest.h>

#include <initializer_list>

template <typename T>
struct Row {
    const char *call;
    T got;
    T want;
};

#define ROW(call, want) {#call, call, want}

template <typename T>
void checkRows(std::initializer_list<Row<T>> rows)
{
    for (const Row<T> &row : rows)
        EXPECT_EQ(row.got, row.want) << row.call;
}
