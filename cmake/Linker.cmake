# lld where the compiler can use it: with a test program per folder, linking
# is a large part of a build, and lld links several times faster than the
# default linker. ZT_LLD=OFF keeps the default one.
option(ZT_LLD "Link with lld when it is installed" ON)
if(ZT_LLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=lld" ZT_HAVE_LLD)
  if(ZT_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()
