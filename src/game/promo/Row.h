#pragma once
// One data row of a Sheet, addressed by grid index, with readers that turn its cells into
// typed values. A Row is a small value; it must not outlive its sheet.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace th {

class Sheet;

class Row {
public:
    Row(const Sheet& sheet, int32_t row);
    // Copies stay public: the sheet's and the categories' row lists hold rows by value.
    Row(const Row& other) = default;
    Row& operator=(const Row& other) = default;

    const Sheet& GetSheet() const { return *sheet; }
    // The grid row index, not the sheet row number.
    int32_t Index() const { return row; }

    // Absent cell -> "".
    std::string ParseString(std::string_view column) const;
    // Numbers are read in one fixed format whatever the device is set to (Row.cpp says why).
    // Absent -> defaultValue; present but not a 32-bit decimal integer (optional sign, white
    // space at the ends, no group separators) -> 0.
    int32_t ParseInt(std::string_view column, int32_t defaultValue) const;
    // Absent -> defaultValue; present but not a number ('.' decimal point, ',' group separators
    // in the integer part, optional exponent) -> 0.
    float ParseFloat(std::string_view column, float defaultValue) const;
    // Absent -> false; otherwise true for "true", "yes", "y" or "1" in any ASCII case, trimmed.
    bool ParseBool(std::string_view column) const;

    // Absent -> empty; otherwise the text without spaces, split at any of `separators` with
    // empty pieces kept, each piece handed to `convert`.
    template <class Convert>
    auto ParseSequence(std::string_view column, Convert convert, std::string_view separators = ",") const
        -> std::vector<std::invoke_result_t<Convert&, const std::string&>> {
        std::vector<std::invoke_result_t<Convert&, const std::string&>> result;
        for (const std::string& piece : SplitSequence(column, separators)) {
            result.push_back(std::invoke(convert, piece));
        }
        return result;
    }

private:
    // The pieces ParseSequence converts; empty only when the cell is absent.
    std::vector<std::string> SplitSequence(std::string_view column, std::string_view separators) const;

    const Sheet* sheet;
    int32_t row;
};

} // namespace th
