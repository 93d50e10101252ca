#pragma once

// The public half of the key that signs R3817's releases (Ed25519). A
// program update is installed only when its signature verifies with it; the
// private half never enters the repository (see README.md, "Releases").
inline constexpr char kReleasePublicKey[] = "-----BEGIN PUBLIC KEY-----\n"
                                            "MCowBQYDK2VwAyEAEnorgF3fSNVDjOfjlW+AC4rAm2hxM2PXDNdGHgHthd4=\n"
                                            "-----END PUBLIC KEY-----\n";
