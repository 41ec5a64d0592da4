// Page-table entries as the bank quarter they show, for the save state.
#include "core/state_codec.h"

namespace ostra {

namespace {

constexpr int QUARTER = 0x1000;  // cells of a page

struct BankKind {
    cell **banks;
    int count;
    int cells;
};

// A row's position is the kind byte in saved references, so reordering rows changes what existing
// states mean.
const BankKind bank_kinds[] = {
    {ROM, 4, BANK_CELLS},
    {RAM, 32, BANK_CELLS},
    {&EXT, 1, BANK_CELLS},
    {MON, 2, MON_CELLS},
};

}  // namespace

uint32_t page_reference(const cell *page) {
    for (uint32_t k = 0; k < 4; k++) {
        const BankKind &kind = bank_kinds[k];
        for (int b = 0; b < kind.count; b++) {
            const cell *bank = kind.banks[b];
            for (int q = 0; bank && q < kind.cells / QUARTER; q++)
                if (page == bank + QUARTER * q) return page_entry(StateBank(k), b, q);
        }
    }
    return STATE_NO_PAGE;
}

cell *page_at(uint32_t reference) {
    const uint32_t k = reference & 0xFF, b = (reference >> 8) & 0xFF, q = (reference >> 16) & 0xFF;
    // STATE_NO_PAGE ends here too, as null.
    if (k >= 4 || reference >> 24) return nullptr;
    const BankKind &kind = bank_kinds[k];
    // A bank absent now gives null, which StateReader reports as a failure.
    if (b >= uint32_t(kind.count) || q >= uint32_t(kind.cells / QUARTER) || !kind.banks[b]) return nullptr;
    return kind.banks[b] + QUARTER * q;
}

}  // namespace ostra
