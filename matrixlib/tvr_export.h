#pragma once
/// Marks a symbol of the matrix manager library as exported; everything else is hidden.
#define TVR_EXPORT __attribute__((visibility("default")))
