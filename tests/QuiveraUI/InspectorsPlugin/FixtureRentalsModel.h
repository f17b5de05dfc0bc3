#pragma once
// The rentals model of the test fixtures, read once and registered, so that
// class descriptions of its entities are found by name.
class KLTModel;

KLTModel* QVFixtureRentalsModel();
