// Live blocks: which blocks of an open block file are still in use (the header, the index
// chain and every block that a record chain reaches or links to), found by walking the
// index and each record's chain from disk. The free list is checked against it so that a
// damaged list never hands out a block that holds data. Record damage does not stop the
// walk (a damaged chain simply ends there); a damaged index chain is error 1211, as for
// any index operation. Uses buffers of its own: the index cursor and the shared work
// buffers are left alone.
#pragma once

#include <vector>

#include "storage/block_file.h"

namespace corv {

// Indexed by block number; sized nextBlock.
std::vector<bool> findLiveBlocks(const BlockFile& file);

}  // namespace corv
