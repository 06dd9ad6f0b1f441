/*
 * Maps a source format code to a newly made file operator. MakeFileOperator walks a fixed table of
 * format codes and factory functions in order and calls the factory of the first matching row; a
 * code with no row yields null.
 */
#include "engine/core/source/file_operator.h"

#include "engine/core/source/new_stream_file_operator.h"
#include "engine/core/source/old_stream_file_operator.h"
#include "engine/core/source/sh_stream_file_operator.h"
#include "engine/core/source/tq_std_file_operator.h"

namespace engine {
namespace {

template <typename Operator> std::unique_ptr<IFileOperator> Make()
{
    return std::make_unique<Operator>();
}

struct OperatorRow
{
    PlayStreamFormat format;
    std::unique_ptr<IFileOperator> (*make)();
};

constexpr OperatorRow kOperators[] = {
    {kFormatNewStream, Make<NewStreamFileOpr>}, {kFormatOldStream, Make<OldStreamOperation>},
    {kFormatShStream, Make<ShStreamFileOpr>},   {kFormatStandard, Make<StandardStreamFirOpr>},
    {kFormatTqav, Make<TQSTDStreamFileOpr>},
};

} // namespace

std::unique_ptr<IFileOperator> MakeFileOperator(std::uint32_t format)
{
    for (const OperatorRow& row : kOperators) {
        if (row.format == format)
            return row.make();
    }
    return nullptr;
}

} // namespace engine
