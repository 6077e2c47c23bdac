/*
 * Binds each kind's value type and description type once for reading and once for writing, on top
 * of the two capture templates. The aliases create no types of their own: two with the same
 * template and arguments would be one type and could not carry two ids. The declarations after the
 * namespaces give each alias its name and id, and it is under these ids that the dynamic objects
 * attach their interfaces.
 */
#pragma once

// The value interfaces of the five data-model kinds under their short names,
// with their ids.

#include "Wicker/DataModel/Objects/CCustomPropertyInfo.h"
#include "Wicker/DataModel/Objects/CStringInfo.h"
#include "Wicker/DataModel/Objects/IConstParamInfo.h"
#include "Wicker/DataModel/TCaptureInterfaces.h"
#include "Wicker/Math/IFunction.h"

namespace Wicker::DataModel::Objects {
// A declaration is enough to name these as template arguments. Code that calls their members or
// converts them to a base interface has to include their full definitions.
class IConstCurveInfo;
class IConstSurfaceInfo;
} // namespace Wicker::DataModel::Objects

namespace Wicker::DataModel {

using ICaptureParam = TICaptureObject<double, Objects::IConstParamInfo>;
using ICaptureCurve = TICaptureObject<const Math::IFunction&, Objects::IConstCurveInfo>;
using ICaptureSurface = TICaptureObject<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>;
using ICaptureString = TICaptureObject<const char*, Objects::IConstStringInfo>;
using ICaptureCustomProperty =
    TICaptureObject<const Objects::IDynamicPropertyValue&, Objects::IConstCustomPropertyInfo>;
using IConstCaptureParam = TIConstCaptureObject<double, Objects::IConstParamInfo>;
using IConstCaptureCurve = TIConstCaptureObject<const Math::IFunction&, Objects::IConstCurveInfo>;
using IConstCaptureSurface = TIConstCaptureObject<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>;
using IConstCaptureString = TIConstCaptureObject<const char*, Objects::IConstStringInfo>;
using IConstCaptureCustomProperty =
    TIConstCaptureObject<const Objects::IDynamicPropertyValue&, Objects::IConstCustomPropertyInfo>;

} // namespace Wicker::DataModel

// The writable and the read-only interface of a kind have different ids. As assembled by the
// model, a writable parameter therefore answers both ICaptureParam and IConstCaptureParam, while a
// read-only one answers only the latter, which is how a caller can find out whether it may write.
WICKER_DECLARE_TYPE_INFO(Wicker::DataModel::ICaptureParam, "ICaptureParam", "{0EDF723E-2CF6-4a83-A57A-8BEA35A7C866}")
WICKER_DECLARE_TYPE_INFO(Wicker::DataModel::ICaptureCurve, "ICaptureCurve", "{AED469E0-03FF-49c1-B1C6-EE8EFB1A691B}")
WICKER_DECLARE_TYPE_INFO(Wicker::DataModel::ICaptureSurface, "ICaptureSurface",
                         "{98B642F9-935C-4f63-94FD-66A23E6E11B2}")
WICKER_DECLARE_TYPE_INFO(Wicker::DataModel::ICaptureString, "ICaptureString", "{1D41C51D-D802-4836-BFC9-14D33EDE6974}")
WICKER_DECLARE_TYPE_INFO(Wicker::DataModel::ICaptureCustomProperty, "ICaptureCustomProperty",
                         "{D6F430BF-27F2-4412-95D9-BFCACAB3FDDD}")
WICKER_DECLARE_TYPE_INFO(Wicker::DataModel::IConstCaptureParam, "IConstCaptureParam",
                         "{99671D9A-E4F3-4fd8-BCCD-6F28E23A6B3F}")
WICKER_DECLARE_TYPE_INFO(Wicker::DataModel::IConstCaptureCurve, "IConstCaptureCurve",
                         "{AAFF14E1-90D5-4e7b-96A5-FB6FE8A42F04}")
WICKER_DECLARE_TYPE_INFO(Wicker::DataModel::IConstCaptureSurface, "IConstCaptureSurface",
                         "{72BCFC64-1048-4321-BA13-3A56808BD2F3}")
WICKER_DECLARE_TYPE_INFO(Wicker::DataModel::IConstCaptureString, "IConstCaptureString",
                         "{30196F3F-B5D5-4571-930A-83D3F0E32D16}")
WICKER_DECLARE_TYPE_INFO(Wicker::DataModel::IConstCaptureCustomProperty, "IConstCaptureCustomProperty",
                         "{3DBC9638-F75F-40c4-866D-74377031ECC8}")
